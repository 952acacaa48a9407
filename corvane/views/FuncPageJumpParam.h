#pragma once

#include <cstdint>
#include <list>

// Handed by value with a target ID to a function page when it is opened. Word 0: the address of a
// caller-owned ID list, valid during the call only; word 14: 1 when the page is re-opened from the
// history; word 15: the page's group, written by the registry.
struct _tagFunc_Page_Jump_Param
{
    unsigned long long words[16] = {};
};

namespace FuncPageJump {
enum : unsigned int { WORD_ID_LIST = 0, WORD_REPLAY = 14, WORD_GROUP = 15 };

// The one list type that word 0 carries.
typedef std::list<unsigned int> IDList;

inline void SetIDList(_tagFunc_Page_Jump_Param& param, const IDList* list)
{
    param.words[WORD_ID_LIST] = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(list));
}

// The caller's list; null for a replay (its list is gone) or when no list was given.
inline const IDList* GetIDList(const _tagFunc_Page_Jump_Param& param)
{
    if (param.words[WORD_REPLAY] == 1 || param.words[WORD_ID_LIST] == 0)
        return nullptr;
    return reinterpret_cast<const IDList*>(static_cast<std::uintptr_t>(param.words[WORD_ID_LIST]));
}

inline unsigned int GroupOf(const _tagFunc_Page_Jump_Param& param)
{
    return static_cast<unsigned int>(param.words[WORD_GROUP] & 0xFFFFFFFFull);
}

// The copy kept in the history: marked as a replay, without the caller's address.
inline _tagFunc_Page_Jump_Param HistoryCopy(const _tagFunc_Page_Jump_Param& param)
{
    _tagFunc_Page_Jump_Param copy = param;
    copy.words[WORD_REPLAY] = 1;
    copy.words[WORD_ID_LIST] = 0;
    return copy;
}
} // namespace FuncPageJump
