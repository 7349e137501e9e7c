#pragma once

#include "framework/core/String.h"

// Thrown by value, caught by reference. Lack of memory is std::bad_alloc, so boundaries catch std::exception.
class CException : public std::exception
{
public:
    explicit CException(CString message = {}) : m_message(std::move(message)) {}

    // For the user; may be empty.
    const CString& GetErrorMessage() const { return m_message; }
    const char* what() const noexcept override { return "CException"; }

private:
    CString m_message;
};

// Ends an operation whose failure the user already knows of.
class CUserException : public CException
{
};

class CFileException : public CException
{
public:
    CFileException(DWORD systemError, CString path);

    DWORD GetSystemError() const { return m_systemError; }
    const CString& GetPath() const { return m_path; }
    const char* what() const noexcept override { return "CFileException"; }

private:
    DWORD m_systemError;
    CString m_path;
};

// Stored data ends too early or makes no sense.
class CArchiveException : public CException
{
public:
    enum class Cause
    {
        EndOfFile,
        BadFormat
    };

    explicit CArchiveException(Cause cause = Cause::BadFormat) : m_cause(cause) {}

    const char* what() const noexcept override
    {
        return m_cause == Cause::EndOfFile ? "CArchiveException: the data ends early"
                                           : "CArchiveException: the data makes no sense";
    }

private:
    Cause m_cause;
};

class COleException : public CException
{
public:
    explicit COleException(HRESULT result);

    HRESULT GetResult() const { return m_result; }
    const char* what() const noexcept override { return "COleException"; }

private:
    HRESULT m_result;
};

// Throws a COleException.
void ThrowIfFailed(HRESULT result);

// The system's text for an error code, or that of `module` where it has one.
CString GetSystemErrorText(DWORD error, HMODULE module = nullptr);
