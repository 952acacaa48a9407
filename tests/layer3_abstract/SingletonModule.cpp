// Built twice, as module A and module B (SINGLETON_MODULE names the functions).
#include "layer3_abstract/Singleton.h"
#include "SingletonModule.h"

#define MODULE_FUNCTION2(module, name) SingletonModule##module##_##name
#define MODULE_FUNCTION(module, name) MODULE_FUNCTION2(module, name)

SingletonModuleShared* MODULE_FUNCTION(SINGLETON_MODULE, Instance)()
{
    return CSingleton<SingletonModuleShared>::Instance();
}

int MODULE_FUNCTION(SINGLETON_MODULE, Count)()
{
    return CSingleton<SingletonModuleShared>::m_Count;
}

void MODULE_FUNCTION(SINGLETON_MODULE, Release)()
{
    CSingleton<SingletonModuleShared>::Release();
}
