# The sanitizer build's run-time options, for its tests and for the programs they
# start (the real-window tests start the program as a process of its own, which gets
# them through the environment). tools/test.sh sources this file; source it too before
# running ctest in build-asan by hand.
sanitizer_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# A fault ends the process with exit code 1 and a report ending "SUMMARY: ...Sanitizer",
# which the real-window harness looks for in the program's output; leaks are looked for
# when the process exits.
# intercept_tls_get_addr=0: with it, the leak check at exit of a program that has opened
# WebKitGTK reads a thread's dynamic TLS at a bogus range that GCC 12's runtime recorded,
# and ends with "LeakSanitizer has encountered a fatal error" instead of a result. The
# threads' static TLS, through which glibc reaches the dynamic blocks, is still scanned.
# fast_unwind_on_malloc=0: the system's libraries have no frame pointers, so the fast
# unwinder ends an allocation's stack at the first of them (g_malloc, say): a leak would
# neither tell where it was made nor match a suppression by function (lsan.supp).
export ASAN_OPTIONS="halt_on_error=1:exitcode=1:detect_leaks=1:intercept_tls_get_addr=0:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$sanitizer_dir/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# GLib's slice allocator hands out pieces of large blocks that it keeps, so a GObject or
# other slice left unfreed could never show as a leak: every slice comes from malloc here.
export G_SLICE=always-malloc G_DEBUG=gc-friendly
unset sanitizer_dir
