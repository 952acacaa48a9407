// The skin compiled into the program: images under ":/skin/", the style sheet and the
// translation. Linking corvane_skin registers them.
#pragma once

#include <QString>

class SkinResources
{
public:
    // The application style sheet; empty when the resource is missing.
    static QString StyleSheet();
};
