#pragma once

#include <QString>

class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class QWidget;

// The user and password rows and the separator shared by the login and lock dialogs.
struct CredentialFields
{
    void create(QWidget* parent, bool editableUser);
    // Rows at y 75 and 120, the separator at lineY across width.
    void layout(int width, int lineY);

    BEXLabel* userLabel = nullptr;
    BEXComboBox* userBox = nullptr;
    BEXLabel* passwordLabel = nullptr;
    BEXLineEdit* password = nullptr;
    QWidget* line = nullptr;
};

// The account name of a user the user library holds; false when it holds none of that ID.
bool LibraryAccountName(unsigned int userID, QString& name);
