// CMarkupSTL: one XML document plus a position in it, for short XML texts.
//
// The document is kept as the bytes it was given until it is edited. It is parsed on the first
// navigation, as a document with one root or as a fragment of several top-level elements.
// A DOCTYPE, entities other than the five predefined ones and numeric references, and texts
// above MaxDocSize are refused; refused or malformed input finds nothing.
//
// Position: a current level (the parent), a current element within it and a current child of
// that element. One object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class CMarkupSTL
{
public:
    static const size_t MaxDocSize = 16u * 1024u * 1024u;

    CMarkupSTL();
    explicit CMarkupSTL(const char* text);
    CMarkupSTL(const CMarkupSTL& other);
    CMarkupSTL& operator=(const CMarkupSTL& other);
    ~CMarkupSTL();

    // Document. The bytes are kept exactly, text or not.
    bool SetDoc(const char* text);
    bool SetDoc(const char* bytes, size_t length);
    bool SetDoc(const std::string& bytes);
    const std::string& GetDoc() const;
    size_t GetDocLength() const;
    bool IsWellFormed();

    // Navigation.
    void ResetPos();
    bool FindElem(const char* name = nullptr);
    bool FindIndexElem(const char* name, int index);
    bool IntoElem();
    bool OutOfElem();
    std::string GetTagName() const;
    std::string GetData() const;
    std::string GetAttrib(const char* name) const;

    // The first top-level element of that name, wherever it stands among the others: resets the
    // position, then finds it (it stays the current element). The text reader gives its data; the
    // number reader its data as a signed 32-bit decimal, 0 when that is empty, non-numeric or out
    // of range. Both false when there is no such element.
    bool GetTopElemData(const char* name, std::string& data);
    bool GetTopElemInt(const char* name, int& value);

    // Writing. Texts are escaped on output; characters XML cannot carry are dropped.
    bool AddElem(const char* name, const char* text = nullptr);
    bool AddChildElem(const char* name, const char* text = nullptr);
    bool SetAttrib(const char* name, const char* value);
    bool SetData(const char* text);

private:
    struct Impl;
    bool Parse();
    bool Editable();
    bool AddNode(bool child, const char* name, const char* text);

    std::unique_ptr<Impl> m_impl;
};
