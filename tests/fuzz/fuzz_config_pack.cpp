// Serial buffers of configuration packs from arbitrary bytes: reading never goes past the given
// length, and whatever was read serialises back to a buffer that reads into the same blocks.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <climits>

#include "layer3_abstract/ConfigPack.h"

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

bool SameBlocks(const CConfigPack& a, const CConfigPack& b)
{
    CConfigPack::BlockInfoList la, lb;
    a.GetConfigDataList(la);
    b.GetConfigDataList(lb);
    if (la.size() != lb.size())
        return false;
    for (auto ia = la.begin(), ib = lb.begin(); ia != la.end(); ++ia, ++ib) {
        if (ia->nLen != ib->nLen || std::memcmp(ia->pBuf, ib->pBuf, size_t(ia->nLen)) != 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(INT_MAX))
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    CConfigPack pack;
    pack.SetConfigBlockByID(bytes, int(size));

    char* serial = nullptr;
    const int len = pack.GetBlockBuf(serial);
    if (len == 0) {
        Require(pack.GetBlockBufLen() == 0);
        return 0;
    }
    Require(len <= int(size));
    CConfigPack again;
    again.SetConfigBlockByID(serial, len);
    Require(SameBlocks(pack, again));
    pack.ReleaseConfigData(serial);

    CConfigPack* copy = pack.GetSelfCopy();
    Require(SameBlocks(pack, *copy));
    copy->ClearHasDestInfo();
    copy->ClearConfigInfo({0, 513, 524});
    CConfigPack::BlockInfoList rest;
    copy->GetConfigDataList(rest);
    if (!rest.empty())
        copy->DeleteBlockInfo(rest.front());
    delete copy;
    return 0;
}
