#include "corvane/system/SystemPageSupport.h"

#include <QDomDocument>
#include <QFileDialog>

#include <cstring>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"

namespace SystemPage {

namespace {

FileChooser& chooser()
{
    static FileChooser c;
    return c;
}

} // namespace

void SetFileChooser(FileChooser c)
{
    chooser() = std::move(c);
}

QString ChooseFile(QWidget* parent, FileDialog kind, const QString& caption, const QString& folder,
                   const QString& filter)
{
    if (chooser())
        return chooser()(parent, kind, caption, folder, filter);
    switch (kind) {
    case FileDialog::Save:
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    case FileDialog::Open:
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    case FileDialog::Folder:
        return QFileDialog::getExistingDirectory(parent, caption, folder,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    }
    return QString();
}

bool Commit(unsigned int blockID, const void* record, std::size_t size)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = blockID;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    head.recordSize = size;
    head.dataLength = size;
    head.destination = 0;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, static_cast<const char*>(record), static_cast<int>(size));
    if (!CLocalConfigManager::Instance()->Commit(pack)) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL"));
        return false;
    }
    return true;
}

bool ItemDocument(unsigned int itemID, QDomDocument& doc)
{
    CCfgItemIterator it(itemID);
    CConfigItemBase* item = it.HasNext() ? it.GetNext() : nullptr;
    return item && item->GetItemInfo(doc);
}

void CopyText(const QByteArray& utf8, char* field, std::size_t size)
{
    std::memset(field, 0, size);
    if (size == 0)
        return;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(utf8.size()), size - 1);
    // Step back over continuation bytes so that no character is split.
    if (n < static_cast<std::size_t>(utf8.size()))
        while (n > 0 && (static_cast<unsigned char>(utf8[static_cast<int>(n)]) & 0xC0) == 0x80)
            --n;
    std::memcpy(field, utf8.constData(), n);
}

QString FieldText(const char* field, std::size_t size)
{
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, size)));
}

} // namespace SystemPage

namespace SystemPage {

QWidget* NewSectionBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0,                              "
                                      "stop:0.0 #465768,                              stop:0.6 #465768,                "
                                      "              stop:1.0 rgba(0,0,0,0));"));
    return bar;
}

} // namespace SystemPage
