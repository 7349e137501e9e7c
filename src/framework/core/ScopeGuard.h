#pragma once

// Runs an action when the scope is left, however it is left.
template <typename Action>
class [[nodiscard]] CScopeGuard
{
public:
    CScopeGuard(Action action) : m_action(std::move(action)) {}
    CScopeGuard(const CScopeGuard&) = delete;
    CScopeGuard& operator=(const CScopeGuard&) = delete;
    ~CScopeGuard()
    {
        if (m_armed)
            m_action();
    }

    void Dismiss() { m_armed = false; }

private:
    Action m_action;
    bool m_armed = true;
};

// Gives a variable a value until the scope is left.
template <typename T>
class [[nodiscard]] CScopedValue
{
public:
    CScopedValue(T& variable, std::type_identity_t<T> value)
        : m_variable(variable), m_previous(std::exchange(variable, std::move(value)))
    {
    }
    CScopedValue(const CScopedValue&) = delete;
    CScopedValue& operator=(const CScopedValue&) = delete;
    ~CScopedValue() { m_variable = std::move(m_previous); }

    const T& Previous() const { return m_previous; }

private:
    T& m_variable;
    T m_previous;
};
