// What the settings pages share: the commit of one local-settings record, the reading of an
// item's record, and the file dialogs behind a seam that tests replace.
#pragma once

#include <QString>

#include <cstddef>
#include <functional>

class QDomDocument;
class QWidget;

namespace SystemPage {

enum class FileDialog { Save, Open, Folder };

// Returns the chosen name, or an empty string when the operator cancelled.
using FileChooser = std::function<QString(QWidget* parent, FileDialog kind, const QString& caption,
                                          const QString& folder, const QString& filter)>;
// Replaces the dialogs (an empty chooser restores the real ones).
void SetFileChooser(FileChooser chooser);
QString ChooseFile(QWidget* parent, FileDialog kind, const QString& caption, const QString& folder,
                   const QString& filter);

// Hands the store one modify block of the record under blockID, then writes every item. On a
// failed write the store keeps its values, "IDCS_DATA_UPDATE_FAIL" is shown and the answer is false.
bool Commit(unsigned int blockID, const void* record, std::size_t size);

// The document of the store's item, false when there is no item or it gives none.
bool ItemDocument(unsigned int itemID, QDomDocument& doc);

// Copies the UTF-8 text into the field, cut at a character boundary to at most size - 1 bytes,
// zero-filled after it.
void CopyText(const QByteArray& utf8, char* field, std::size_t size);
// The zero-terminated UTF-8 text of a field of that size.
QString FieldText(const char* field, std::size_t size);

// The one-pixel bar after a section caption, fading out to the right.
QWidget* NewSectionBar(QWidget* parent);
} // namespace SystemPage
