#include <gtest/gtest.h>

#include "SingletonModule.h"

// Both modules instantiate CSingleton<SingletonModuleShared>; hidden visibility keeps one
// instance per module.
TEST(CoreSingletonVisibility, EachModuleKeepsItsOwnInstance)
{
    SingletonModuleShared* a = SingletonModuleA_Instance();
    SingletonModuleShared* b = SingletonModuleB_Instance();
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, SingletonModuleA_Instance());
    EXPECT_EQ(1, SingletonModuleA_Count());
    EXPECT_EQ(1, SingletonModuleB_Count());

    a->value = 1;
    b->value = 2;
    SingletonModuleA_Release();
    EXPECT_EQ(0, SingletonModuleA_Count());
    EXPECT_EQ(1, SingletonModuleB_Count());
    EXPECT_EQ(2, SingletonModuleB_Instance()->value) << "releasing A leaves B's instance alone";
    SingletonModuleB_Release();
}
