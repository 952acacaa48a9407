#pragma once

#include <QString>

// The folder the program runs from. Tests point it at a temporary program folder.
namespace ProgramFolder {
QString path();
void setPath(const QString& folder); // empty: back to the program's own folder
} // namespace ProgramFolder
