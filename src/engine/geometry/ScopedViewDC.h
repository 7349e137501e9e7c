#pragma once

#include "engine/CmdEngine.h"

// Borrows the device context of an engine's view. It is empty without a view.
class CScopedViewDC
{
public:
    explicit CScopedViewDC(CCmdEngine& engine) : m_engine(engine), m_dc(engine.GetViewDC()) {}
    ~CScopedViewDC() { m_engine.ReleaseViewDC(m_dc); }
    CScopedViewDC(const CScopedViewDC&) = delete;
    CScopedViewDC& operator=(const CScopedViewDC&) = delete;

    explicit operator bool() const { return m_dc != nullptr; }
    CDC& operator*() const { return *m_dc; }
    CDC* Get() const { return m_dc; }

private:
    CCmdEngine& m_engine;
    CDC* m_dc;
};
