// Which platform the program runs on: a backend binds itself from a static
// initialiser of its own library, so the main routine names no platform.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace tovrin::platform {

using PlatformFactory = std::unique_ptr<Platform> (*)();

// The factory of the bound backend; null when none is linked in.
inline PlatformFactory& BoundPlatformFactory() {
    static PlatformFactory factory = nullptr;
    return factory;
}

// Declared at namespace scope in a backend: `const BindPlatform binding{&MakeIt};`
struct BindPlatform {
    explicit BindPlatform(PlatformFactory factory) { BoundPlatformFactory() = factory; }
};

}  // namespace tovrin::platform
