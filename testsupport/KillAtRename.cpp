// Loaded into a program under test through LD_PRELOAD: the rename that would put a file at the path that
// WXN8_KILL_AT_RENAME names (or that matches it as a shell pattern, for names a save makes up) kills the process
// instead, as a power cut at that step of a save would.
#include <dlfcn.h>
#include <fnmatch.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const char* stop = getenv("WXN8_KILL_AT_RENAME");
    if (stop && to && (strcmp(stop, to) == 0 || fnmatch(stop, to, 0) == 0))
        kill(getpid(), SIGKILL);
    return next(from, to);
}
