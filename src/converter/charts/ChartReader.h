#pragma once

class CBiffReader;
class CChartObject;

// Fills the chart from the records after the BOF of its substream, up to and including the EOF.
void ParseChartStream(CChartObject& chart, CBiffReader& reader);
