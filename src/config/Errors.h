// The program's failure kinds. Each carries its message text and its kind's name,
// which the error box and the last-resort report show.
#pragma once

#include <stdexcept>
#include <string>

namespace tovrin {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    virtual const char* typeName() const noexcept { return "Exception"; }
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
