#include "corvane/devconfig/DevicePageHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "corvane/devicexml/XmlParse.h"
#include "layer3_abstract/qt/AppHelper.h"

namespace DevicePage {

QString RequestText(const QStringList& elements)
{
    XML_DEVICE_INFO::CXmlParse request;
    request.CreateDocument(QStringLiteral("device_config_info"));
    request.SetCommonParamer();
    for (const QString& name : elements)
        request.AddElement(request.GetRootEment(), name, QString());
    const QString text = request.GetXml();
    request.ReleaseDocument();
    return text;
}

void PlaceButtons(QWidget* cancel, QWidget* ok, int x, int y)
{
    cancel->setGeometry(x, y, 90, 30);
    ok->setGeometry(x + 110, y, 90, 30);
}

void SetDeviceMaxLength(QLineEdit* edit, int maxLen)
{
    edit->setMaxLength(maxLen > 0 ? maxLen : 32767);
}

void CutToDeviceLimit(QString& text, int maxLen)
{
    if (maxLen > 0)
        CAppHelper::StringCutBytesByUTF8(text, maxLen);
}

void FillChoices(QComboBox* box, const XML_DEVICE_INFO::IdValueList& choices, int selected)
{
    box->clear();
    for (const XML_DEVICE_INFO::_ID_VALUE_& choice : choices) {
        box->addItem(choice.text, choice.id);
        if (choice.id == selected)
            box->setCurrentIndex(box->count() - 1);
    }
}

} // namespace DevicePage
