// Names and messages of failures for the last-resort report.
#include "app/FailureDescription.h"

#include <cxxabi.h>

#include <cstdlib>
#include <new>
#include <typeinfo>

#include "config/Errors.h"

namespace tovrin {

namespace {

constexpr const char* kOutOfMemory = "Out of memory";

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, freed below; freeing a null pointer does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // When demangling fails, the raw implementation name is kept.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace

FailureDescription DescribeFailure(std::exception_ptr failure) {
    try {
        // A null pointer rethrows nothing and falls through to the plain "Exception" without
        // message.
        if (failure) std::rethrow_exception(failure);
    } catch (const Exception& e) {
        return {e.typeName(), e.what()};
    } catch (const std::bad_alloc&) {
        return {"EOutOfMemory", kOutOfMemory};
    } catch (const std::exception& e) {
        return {TypeName(typeid(e)), e.what()};
    } catch (...) {}
    return {"Exception", ""};
}

std::string FailureMessage(const std::exception& failure) {
    // dynamic_cast also matches types derived from std::bad_alloc, such as
    // std::bad_array_new_length.
    return dynamic_cast<const std::bad_alloc*>(&failure) ? kOutOfMemory : failure.what();
}

}  // namespace tovrin
