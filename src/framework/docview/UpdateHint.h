#pragma once

// Tells the views of a document what has changed. An application derives one class for each kind of change;
// the base class by itself says that anything may have.
struct CUpdateHint
{
    virtual ~CUpdateHint() = default;
};
