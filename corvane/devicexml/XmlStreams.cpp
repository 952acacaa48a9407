// Channel image and stream items, and the frame-rate budget.
#include "corvane/devicexml/XmlParse.h"

#include <QDomNodeList>

#include <algorithm>
#include <vector>

namespace XML_DEVICE_INFO {

namespace {

const char* const kPicture[4] = {"brightness", "contrast", "saturation", "hue"};

QDomElement FirstStreamWithIndex(const QDomElement& streams, int number)
{
    const QDomNodeList all = streams.elementsByTagName(QStringLiteral("stream"));
    for (int i = 0; i < all.count(); ++i) {
        const QDomElement s = all.item(i).toElement();
        bool ok = false;
        const int index = s.attribute(QStringLiteral("index")).toInt(&ok);
        if ((ok ? index : 0) == number)
            return s;
    }
    return QDomElement();
}

} // namespace

QDomElement CXmlParse::ChannelBlock(int channel) const
{
    return GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel")).toElement();
}

QDomElement CXmlParse::StreamOf(int channel, int stream) const
{
    const QDomElement streams = Child(ChannelBlock(channel), QStringLiteral("streams"));
    return streams.isNull() ? QDomElement() : FirstStreamWithIndex(streams, stream);
}

void CXmlParse::GetImgInfoByChNum(int channel, _IMG_INFO_& info) const
{
    const QDomElement block = ChannelBlock(channel);
    if (block.isNull())
        return;
    int* fields[4][3] = {
        {&info.brightness_default, &info.brightness_max, &info.brightness},
        {&info.contrast_default, &info.contrast_max, &info.contrast},
        {&info.saturation_default, &info.saturation_max, &info.saturation},
        {&info.hue_default, &info.hue_max, &info.hue},
    };
    for (int i = 0; i < 4; ++i) {
        const QDomElement e = Child(block, QLatin1String(kPicture[i]));
        *fields[i][0] = ToInt(GetAttrValueByAttrName(e, QStringLiteral("default")));
        *fields[i][1] = ToInt(GetAttrValueByAttrName(e, QStringLiteral("max")));
        *fields[i][2] = ToInt(GetNodeText(e));
    }
}

void CXmlParse::SetImgCurInfoByChNum(int channel, int brightness, int contrast, int saturation, int hue)
{
    const QDomElement block = ChannelBlock(channel);
    const int values[4] = {brightness, contrast, saturation, hue};
    for (int i = 0; i < 4; ++i)
        SetChildText(block, QLatin1String(kPicture[i]), QString::number(values[i]));
}

bool CXmlParse::GetStreamInfoByChNum(int channel, std::map<int, _STREAM_INFO_>& streams) const
{
    const QDomElement list = Child(ChannelBlock(channel), QStringLiteral("streams"));
    if (list.isNull())
        return false;
    const QDomNodeList all = list.elementsByTagName(QStringLiteral("stream"));
    for (int i = 0; i < all.count(); ++i) {
        const QDomElement s = all.item(i).toElement();
        _STREAM_INFO_ info;
        info.index = ToInt(GetAttrValueByAttrName(s, QStringLiteral("index")));
        const QDomElement resolution = Child(s, QStringLiteral("resolution"));
        if (!resolution.isNull()) {
            info.resolution = ToInt(GetAttrValueByAttrName(resolution, QStringLiteral("sel")));
            for (QDomNode n = resolution.firstChild(); !n.isNull(); n = n.nextSibling()) {
                if (!n.isElement())
                    continue;
                _RESOLUTION_INFO_ r;
                r.id = ToInt(n.toElement().attribute(QStringLiteral("id")));
                r.name = n.toElement().attribute(QStringLiteral("name"));
                ReadRangeThenChoices(Child(n, QStringLiteral("rate_list")), r.rates);
                GetChildNodeIDValues(Child(n, QStringLiteral("bitrate_list")), r.bitrates);
                info.resolutions.push_back(r);
            }
        }
        info.rate = ToInt(ChildText(s, QStringLiteral("rate")));
        const QDomElement mode = Child(s, QStringLiteral("encode_mode"));
        info.encodeMode = ToInt(ReadChoice(mode, info.encodeModes));
        info.encodeModeReadOnly = IsYes(GetAttrValueByAttrName(mode, QStringLiteral("readonly")));
        info.streamType = ReadChoice(Child(s, QStringLiteral("stream_type")), info.streamTypes);
        const QDomElement bitrate = Child(s, QStringLiteral("bitrate"));
        info.bitrate = ToInt(GetAttrValueByAttrName(bitrate, QStringLiteral("sel")));
        info.bitrateReadOnly = IsYes(GetAttrValueByAttrName(bitrate, QStringLiteral("readonly")));
        info.quality = ToInt(ReadChoice(Child(s, QStringLiteral("quality")), info.qualities));
        streams.insert({static_cast<int>(streams.size()), info});
    }
    return true;
}

bool CXmlParse::IsStreamSupportCopyToAll(int channel) const
{
    return IsYes(GetAttrValueByAttrName(Child(ChannelBlock(channel), QStringLiteral("streams")),
                                        QStringLiteral("supportcopytoall")));
}

bool CXmlParse::IsSupportCustomDefBitrate(int channel) const
{
    return IsYes(GetAttrValueByAttrName(Child(ChannelBlock(channel), QStringLiteral("streams")),
                                        QStringLiteral("supportcustomdefbitrate")));
}

void CXmlParse::SetStreamInfoByChNum(int channel, int stream, const _STREAM_SAVE_INFO_& info)
{
    bool copied = false;
    PrepareChannelItem(channel, QStringLiteral("streams"), CopyForNewBlock, copied);
    const QDomElement s = StreamOf(channel, stream);
    if (s.isNull())
        return;
    SetAttrByNode(Child(s, QStringLiteral("resolution")), QStringLiteral("sel"), QString::number(info.resolution));
    SetChildText(s, QStringLiteral("rate"), QString::number(info.frameRate));
    SetAttrByNode(Child(s, QStringLiteral("encode_mode")), QStringLiteral("sel"), QString::number(info.encodeMode));
    SetAttrByNode(Child(s, QStringLiteral("bitrate")), QStringLiteral("sel"), QString::number(info.bitrate));
    SetAttrByNode(Child(s, QStringLiteral("quality")), QStringLiteral("sel"), QString::number(info.quality));
    SetAttrByNode(Child(s, QStringLiteral("stream_type")), QStringLiteral("sel"), QString::number(info.streamType));
}

void CXmlParse::SetCurRateByChNum(int channel, int stream, int rate)
{
    SetChildText(StreamOf(channel, stream), QStringLiteral("rate"), QString::number(rate));
}

void CXmlParse::SetMainResByChNum(int channel, int resolution)
{
    SetAttrByNode(Child(StreamOf(channel, STREAM_MAIN), QStringLiteral("resolution")), QStringLiteral("sel"),
                  QString::number(resolution));
}

bool CXmlParse::GetAllCHCurResSel(int stream, const QString& what, std::map<int, int>& values) const
{
    const QDomElement list = GetRootEment();
    if (list.isNull() || list.tagName() != QLatin1String("channels"))
        return false;
    for (QDomNode ch = list.firstChild(); !ch.isNull(); ch = ch.nextSibling()) {
        if (!ch.isElement())
            continue;
        const int number = ToInt(GetAttrValueByAttrName(ch, QStringLiteral("index")));
        const QDomElement streams = Child(ch, QStringLiteral("streams"));
        for (QDomNode s = streams.firstChild(); !s.isNull(); s = s.nextSibling()) {
            if (!s.isElement() || ToInt(GetAttrValueByAttrName(s, QStringLiteral("index"))) != stream)
                continue;
            if (what == QLatin1String("resolution"))
                values.insert({number, ToInt(GetAttrValueByAttrName(Child(s, QStringLiteral("resolution")),
                                                                    QStringLiteral("sel")))});
            else if (what == QLatin1String("rate"))
                values.insert({number, ToInt(ChildText(s, QStringLiteral("rate")))});
            break;
        }
    }
    return true;
}

int CXmlParse::GetCHsTotalRate() const
{
    const QDomElement list = GetDOMElementPtr(QStringLiteral("channels"));
    if (list.hasAttribute(QStringLiteral("total_rate")))
        return ToInt(list.attribute(QStringLiteral("total_rate")));
    return ToInt(GetAttrValueByAttrName(list, QStringLiteral("total_rate_main")));
}

bool CXmlParse::IsCalculationByTotalRate() const
{
    return GetDOMElementPtr(QStringLiteral("channels")).hasAttribute(QStringLiteral("total_rate_main"));
}

bool CXmlParse::IsAllCHOneResMain() const
{
    return IsYes(GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("channels")), QStringLiteral("one_size_allch")));
}

bool CXmlParse::IsAllCHSubUseSameRate() const
{
    return IsYes(
        GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("channels")), QStringLiteral("one_rate_allch_sub")));
}

int CXmlParse::GetCurrentUsedRate(int rate, const QString& resolutionName)
{
    static const struct {
        const char* name;
        int weight;
    } weights[] = {{"1080P", 8}, {"WD1", 8}, {"D1", 4}, {"HD1", 2}, {"720P", 2}, {"CIF", 1}};
    for (const auto& w : weights) {
        if (resolutionName == QLatin1String(w.name))
            return rate * w.weight;
    }
    return 0;
}

int CXmlParse::GetCurCHUseRate(int channel) const
{
    return UseRateOfMain(StreamOf(channel, STREAM_MAIN));
}

std::vector<int> CXmlParse::GetCHsUseRates(int channelCount) const
{
    std::vector<int> rates(static_cast<size_t>(std::max(0, channelCount)), 0);
    std::vector<bool> seen(rates.size(), false);
    // The first block of each number counts, as the lookup by number finds it.
    const QDomElement list = GetDOMElementPtr(QStringLiteral("channels"));
    for (QDomNode n = list.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        const int number = ToInt(GetAttrValueByAttrName(n, QStringLiteral("index")));
        if (number < 0 || number >= channelCount || seen[size_t(number)])
            continue;
        seen[size_t(number)] = true;
        const QDomElement streams = Child(n.toElement(), QStringLiteral("streams"));
        if (!streams.isNull())
            rates[size_t(number)] = UseRateOfMain(FirstStreamWithIndex(streams, STREAM_MAIN));
    }
    return rates;
}

int CXmlParse::UseRateOfMain(const QDomElement& s) const
{
    if (s.isNull())
        return 0;
    const QDomElement resolution = Child(s, QStringLiteral("resolution"));
    const QString sel = GetAttrValueByAttrName(resolution, QStringLiteral("sel"));
    QString name = sel;
    for (QDomNode n = resolution.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        if (n.toElement().attribute(QStringLiteral("id")) == sel && n.toElement().hasAttribute(QStringLiteral("id"))) {
            name = n.toElement().attribute(QStringLiteral("name"));
            break;
        }
    }
    return GetCurrentUsedRate(ToInt(ChildText(s, QStringLiteral("rate"))), name);
}

int CXmlParse::GetCHMainMinLimitRate(int channel, int resolution) const
{
    const QDomElement list = Child(StreamOf(channel, STREAM_MAIN), QStringLiteral("resolution"));
    for (QDomNode n = list.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement() || ToInt(n.toElement().attribute(QStringLiteral("id"))) != resolution)
            continue;
        return ToInt(GetAttrValueByAttrName(Child(n, QStringLiteral("rate_list")), QStringLiteral("max")));
    }
    return 0;
}

} // namespace XML_DEVICE_INFO
