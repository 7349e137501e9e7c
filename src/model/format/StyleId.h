#pragma once

// The style that every sheet starts with, and that new paragraphs have.
constexpr int kNormalStyleId = 1;
