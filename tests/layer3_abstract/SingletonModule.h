// Two test modules built with hidden visibility, each with its own build of CSingleton<Shared>.
#pragma once

struct SingletonModuleShared {
    virtual ~SingletonModuleShared() {}
    int value = 0;
};

#define SINGLETON_MODULE_API extern "C" __attribute__((visibility("default")))

SINGLETON_MODULE_API SingletonModuleShared* SingletonModuleA_Instance();
SINGLETON_MODULE_API int SingletonModuleA_Count();
SINGLETON_MODULE_API void SingletonModuleA_Release();
SINGLETON_MODULE_API SingletonModuleShared* SingletonModuleB_Instance();
SINGLETON_MODULE_API int SingletonModuleB_Count();
SINGLETON_MODULE_API void SingletonModuleB_Release();
