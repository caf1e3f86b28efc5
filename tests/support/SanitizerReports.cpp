// Linked into every program of the AddressSanitizer + UndefinedBehaviorSanitizer build. GCC's
// undefined-behaviour runtime is a library of its own beside the address one and reads no log
// path when the address runtime is there: its reports go to standard error, which the end-to-end
// tests send to /dev/null for the game they start. Where QUILTORA_SANITIZER_REPORTS names a path,
// its reports go to files there (path.PID), as the address runtime's do, so that tools/sanitize
// finds every report, whichever process made it.
#include <dlfcn.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void RouteUndefinedBehaviourReports() {
    const char* path = std::getenv("QUILTORA_SANITIZER_REPORTS");
    if (!path || !*path) return;
    // The runtime's own copy of the setter: the address runtime, loaded first, has one of the same
    // name, which a plain call would reach instead.
    void* runtime = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!runtime) return;
    if (auto set = reinterpret_cast<void (*)(const char*)>(dlsym(runtime, "__sanitizer_set_report_path"))) set(path);
}

}  // namespace
