// The page view's addresses. A local path is shown under the view's own scheme, which
// only the view's reader answers (PageReader); the toolkit is told of such a page by
// its file address. The two differ in the scheme alone.
#pragma once

#include <string>

namespace tovrin::platform::gtk {

// The view's own scheme.
inline constexpr const char* kPageScheme = "tovrin-disc";

// The file URI for a local path, every byte of it taken as part of the name (a byte
// that is not UTF-8 is escaped as it is); a relative path is taken from the current
// folder. Empty when no URI can be made.
std::string fileUriFor(const std::string& path);

// The same for the view's own scheme: what the view loads for a local path.
std::string pageAddressFor(const std::string& path);

// Whether an address is one of the view's own.
bool isPageAddress(const std::string& address);

// The local path a page or file address names: its path with every escape turned back
// into the byte it stands for. Empty for any other address, one with a host, and one
// whose path holds an escaped separator or NUL.
std::string pathOfAddress(const std::string& address);

// A page address as the toolkit is told of it (the file address of the same path);
// any other address as it is.
std::string addressForToolkit(const std::string& address);

}  // namespace tovrin::platform::gtk
