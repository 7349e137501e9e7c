#pragma once

// The objects of a class that exist at present: their constructors add them and their destructors remove them.
template <class Object>
std::unordered_set<const Object*>& GetLiveSet()
{
    // Never destroyed, since other static objects may hold such objects to the very end.
    static auto& objects = *new std::unordered_set<const Object*>;
    return objects;
}
