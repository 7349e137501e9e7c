#pragma once

// The root of the classes whose objects are told apart at run time, with dynamic_cast.
class CObject
{
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
