/* Loading a library of the kit at run time and looking up its exports, for
 * the hosts of this folder. Any failure ends the process with code 1. */
#ifndef LOADED_LIBRARY_H
#define LOADED_LIBRARY_H

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*AnyFunction)(void);

/* dlsym gives an object pointer; POSIX makes it valid as a function
 * pointer, and copying the bits says so without a conversion ISO C
 * forbids. */
static inline AnyFunction Symbol(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    if (symbol == NULL) {
        fprintf(stderr, "no %s: %s\n", name, dlerror());
        exit(1);
    }
    AnyFunction function;
    memcpy(&function, &symbol, sizeof function);
    return function;
}

#define LOOKUP(library, function) ((__typeof__(&function))Symbol(library, #function))

static inline void* Load(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        exit(1);
    }
    return library;
}

#endif
