// The program's failure kinds. Each carries its message text and its kind's name,
// which the error box and the last-resort report show, and may carry a short reason
// (which check failed) that the user never sees but tests and the disc checker do.
#pragma once

#include <stdexcept>
#include <string>

namespace tovrin {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message, const char* reason = "")
        : std::runtime_error(message), reason_(reason) {}
    virtual const char* typeName() const noexcept { return "Exception"; }
    // A constant text such as "zero width"; empty when the failure names none.
    const char* reason() const noexcept { return reason_; }

private:
    const char* reason_;
};

#define TOVRIN_ERROR_KIND(Name)                                          \
    class Name : public Exception {                                      \
    public:                                                              \
        using Exception::Exception;                                      \
        const char* typeName() const noexcept override { return #Name; } \
    }

TOVRIN_ERROR_KIND(EConvertError);    // a value that is no valid integer or colour
TOVRIN_ERROR_KIND(EInvalidGraphic);  // a picture file its reader rejects
TOVRIN_ERROR_KIND(EFOpenError);      // a file that cannot be opened
TOVRIN_ERROR_KIND(EReadError);       // a file shorter than its header
TOVRIN_ERROR_KIND(EOleError);        // the page view refused a navigation

#undef TOVRIN_ERROR_KIND

}  // namespace tovrin
