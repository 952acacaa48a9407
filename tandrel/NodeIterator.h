// Node iterators: each takes a snapshot when constructed and holds one reference on every node
// of it until it is destroyed. Nodes handed out stay valid while the iterator lives.
#pragma once

#include "layer3_abstract/TypeCheck.h"
#include "tandrel/LocalNode.h"
#include "tandrel/TandrelExport.h"

class TANDREL_API CIteratorBase
{
public:
    CIteratorBase();
    CIteratorBase(const CIteratorBase&) = delete;
    CIteratorBase& operator=(const CIteratorBase&) = delete;

    virtual ~CIteratorBase();
    // The node at the cursor, then the cursor moves on; null at the end.
    virtual CLocalNode* GetNext();
    virtual bool HasNext();

protected:
    // Puts the cursor on the first entry; every constructor ends with it.
    void Begin();

    LocalNodeList m_snapshot;
    LocalNodeList::iterator m_cursor;
};

class TANDREL_API COneNodeIterator : public CIteratorBase
{
public:
    explicit COneNodeIterator(unsigned int nodeID);
    CLocalNode* GetNode();
    operator CLocalNode*();
};

class TANDREL_API COneTypeIterator : public CIteratorBase
{
public:
    explicit COneTypeIterator(CTypeCheck::_ossic_node_type_def_ type);
};

class TANDREL_API CPUIterator : public COneTypeIterator
{
public:
    CPUIterator();
};

class TANDREL_API CMDUIterator : public COneTypeIterator
{
public:
    CMDUIterator();
};

class TANDREL_API CMSUIterator : public COneTypeIterator
{
public:
    CMSUIterator();
};

class TANDREL_API CDevCHIterator : public CIteratorBase
{
public:
    explicit CDevCHIterator(unsigned int deviceID);
};

class TANDREL_API CDevSensorIterator : public CIteratorBase
{
public:
    explicit CDevSensorIterator(unsigned int deviceID);
};

class TANDREL_API CMSUCHIterator : public CIteratorBase
{
public:
    explicit CMSUCHIterator(unsigned int storageID);
};

class TANDREL_API CMDUDevIterator : public CIteratorBase
{
public:
    explicit CMDUDevIterator(unsigned int transferID);
};

class TANDREL_API CMDUDevChIterator : public CIteratorBase
{
public:
    explicit CMDUDevChIterator(unsigned int nodeID);
};

class TANDREL_API CNoUsedCHIteratorList : public CIteratorBase
{
public:
    CNoUsedCHIteratorList();
};

class TANDREL_API CNoUsedSensorIteratorList : public CIteratorBase
{
public:
    CNoUsedSensorIteratorList();
};

class TANDREL_API CAllNodeIterator : public CIteratorBase
{
public:
    CAllNodeIterator();
};

// Area-tree walks. The plain walks yield areas, devices, their channels and channels placed in
// areas; the alarm-input walks yield areas, devices and alarm inputs placed in areas.
class TANDREL_API CAreaTreeNLRIterator : public CIteratorBase
{
public:
    explicit CAreaTreeNLRIterator(unsigned int nodeID);
    CAreaTreeNLRIterator();
    // Walks from the node, whose reference the snapshot takes over.
    void EnumChileNode(CLocalNode* node);
};

class TANDREL_API CAreaTreeLRNIterator : public CIteratorBase
{
public:
    explicit CAreaTreeLRNIterator(unsigned int nodeID);
    CAreaTreeLRNIterator();
    void EnumChileNode(CLocalNode* node);
};

class TANDREL_API CSensorAreaTreeNLRIterator : public CIteratorBase
{
public:
    explicit CSensorAreaTreeNLRIterator(unsigned int nodeID);
    CSensorAreaTreeNLRIterator();
    void EnumChileNode(CLocalNode* node);
};

class TANDREL_API CSensorAreaTreeLRNIterator : public CIteratorBase
{
public:
    explicit CSensorAreaTreeLRNIterator(unsigned int nodeID);
    CSensorAreaTreeLRNIterator();
    void EnumChileNode(CLocalNode* node);
};

// Always empty.
class TANDREL_API CMDUAreaTreeNLRIterator : public CIteratorBase
{
public:
    explicit CMDUAreaTreeNLRIterator(unsigned int unused);
    bool IsValid(CLocalNode* node, unsigned int value);
};

class TANDREL_API CMDUAreaTreeLRNIterator : public CIteratorBase
{
public:
    explicit CMDUAreaTreeLRNIterator(unsigned int unused);
};

class TANDREL_API CMSUAreaTreeNLRIterator : public CIteratorBase
{
public:
    explicit CMSUAreaTreeNLRIterator(unsigned int unused);
};

class TANDREL_API CMSUAreaTreeLRNIterator : public CIteratorBase
{
public:
    explicit CMSUAreaTreeLRNIterator(unsigned int unused);
};
