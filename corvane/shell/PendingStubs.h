#pragma once

#include <QString>

// The classes that still stand in for subsystems not built yet, separated by ", ".
QString PendingStubClasses();
