#include "TreeFixture.h"

namespace tandrel_test {
namespace {

typedef std::vector<std::string> Strings;

// Writes its name into a shared journal for each completion; may remove itself once.
class Named : public CUpdateOperator
{
public:
    Named(const char* name, Strings& journal) : m_name(name), m_journal(journal) {}
    bool removeSelf = false;
    int added = 0;
    void UpdateCompleted() override
    {
        m_journal.push_back(m_name);
        if (removeSelf)
            TANDREL_DelNodeUpdateObserver(this);
    }
    void OnAddObserver() override { ++added; }

private:
    std::string m_name;
    Strings& m_journal;
};

class TandrelObserver : public TreeTest
{
protected:
    void Touch()
    {
        PackBuilder b;
        b.Add(AREA, OPERATOR_ADD, Area(++m_nextArea));
        Apply(b);
    }
    unsigned int m_nextArea = 100;
    Strings journal;
};

TEST_F(TandrelObserver, CalledInRegistrationOrderAndReRegistrationMovesToTheEnd)
{
    Named a("A", journal), b("B", journal);
    TANDREL_AddNodeUpdateObserver(&a);
    TANDREL_AddNodeUpdateObserver(&b);
    Touch();
    EXPECT_EQ(journal, (Strings{"A", "B"}));
    TANDREL_AddNodeUpdateObserver(&a);
    EXPECT_EQ(a.added, 2); // called again, before the add returned
    journal.clear();
    Touch();
    EXPECT_EQ(journal, (Strings{"B", "A"}));
    TANDREL_DelNodeUpdateObserver(&a);
    TANDREL_DelNodeUpdateObserver(&b);
}

TEST_F(TandrelObserver, NullAndUnknownObserversChangeNothing)
{
    Named a("A", journal), stranger("X", journal);
    TANDREL_AddNodeUpdateObserver(nullptr);
    TANDREL_AddNodeUpdateObserver(&a);
    TANDREL_DelNodeUpdateObserver(&stranger);
    TANDREL_DelNodeUpdateObserver(nullptr);
    Touch();
    EXPECT_EQ(journal, (Strings{"A"}));
    TANDREL_DelNodeUpdateObserver(&a);
    Touch();
    EXPECT_EQ(journal, (Strings{"A"}));
}

TEST_F(TandrelObserver, AnObserverMayRemoveItselfInsideAHandler)
{
    Named a("A", journal), b("B", journal), c("C", journal);
    b.removeSelf = true;
    for (Named* o : {&a, &b, &c})
        TANDREL_AddNodeUpdateObserver(o);
    Touch();
    Touch();
    EXPECT_EQ(journal, (Strings{"A", "B", "C", "A", "C"}));
    TANDREL_DelNodeUpdateObserver(&a);
    TANDREL_DelNodeUpdateObserver(&c);
}

class OtherObserver : public CObserver<CConfigPack*>
{
public:
    std::vector<CConfigPack*> packs;
    void Update(CConfigPack* pack, CObservable<CConfigPack*>*) override { packs.push_back(pack); }
};

TEST_F(TandrelObserver, OtherConfigurationObserversGetEveryPack)
{
    OtherObserver first, second;
    TANDREL_AddOtherUpdateObserver(&first);
    TANDREL_AddOtherUpdateObserver(nullptr);
    TANDREL_AddOtherUpdateObserver(&second);
    TANDREL_AddOtherUpdateObserver(&first); // moves to the end
    PackBuilder users;
    _user_info user{};
    users.Add(1281, OPERATOR_ADD, user);
    TANDREL_UpdateNodeInfo(&users.Pack());
    TANDREL_UpdateOtherInfo(&users.Pack());
    TANDREL_UpdateOtherInfo(nullptr);
    EXPECT_EQ(first.packs, (std::vector<CConfigPack*>{&users.Pack(), nullptr}));
    EXPECT_EQ(second.packs, first.packs);
    EXPECT_TRUE(observer.notices.empty());
    EXPECT_EQ(observer.completed, 0);
    TANDREL_DelOtherUpdateObserver(&second);
    TANDREL_UpdateOtherInfo(&users.Pack());
    EXPECT_EQ(second.packs.size(), 2u);
    EXPECT_EQ(first.packs.size(), 3u);
    TANDREL_DelOtherUpdateObserver(&first);
}

} // namespace
} // namespace tandrel_test
