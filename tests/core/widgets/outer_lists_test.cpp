// Which lists a section follows: the outermost vertical ones, found again as the tree changes.
#include "core/widgets/outer_lists.h"
#include "qml_fixture.h"


using namespace kivo;
using kivo::test::QmlFixture;

namespace {

// Tests which scrolling lists are followed in an item tree, and that the set is kept up to date as
// items come and go. Each test builds a small QML scene, starts the search and compares the names
// of the lists found. A Watch links to every list as it is followed and counts its moves, which
// shows whether links are dropped or doubled. Names are sorted, so the order of finding does not
// matter.
QStringList names(const std::vector<QQuickItem*>& items)
{
    QStringList out;
    for (QQuickItem* i : items)
        out << i->objectName();
    out.sort();
    return out;
}

// The lists followed and how often each moved since.
struct Watch {
    widgets::OuterLists* lists;
    // Counted by object name. Reading a name that has not moved yet gives 0.
    std::map<QString, int> moves;
    // The callback keeps this object's address, so a Watch must stay where it was built. The
    // tracker is also built before the counter map; that works because lists are followed from
    // start() on, when both exist.
    explicit Watch(QQuickItem* root)
        : lists(new widgets::OuterLists(root, [this](QQuickItem* list) {
            // The connections are handed back to the tracker, which lets it cut them when the list
            // leaves the tree.
            return std::vector { QObject::connect(list, &QQuickItem::yChanged, [this, list] { ++moves[list->objectName()]; }) };
        }))
    {
    }
};

} // namespace

TEST(OuterLists, OnlyTheOutermostVerticalListsAndNothingBeforeTheStart)
{
    QmlFixture fx;
    auto* root = qobject_cast<QQuickItem*>(fx.make(R"(Item {
        width: 400; height: 600
        Item {
            ListView {
                objectName: "list"; width: 400; height: 600; model: 50
                delegate: Item { width: 400; height: 40 }
                header: ListView { objectName: "headerChips"; width: 400; height: 40; orientation: ListView.Horizontal }
            }
        }
        ListView { objectName: "tabs"; width: 400; height: 30; orientation: ListView.Horizontal }
        Flickable { objectName: "sideways"; width: 400; height: 30; flickableDirection: Flickable.HorizontalFlick }
        Flickable {
            objectName: "page"; width: 400; height: 600; contentHeight: 2000
            ListView { objectName: "inPage"; width: 400; height: 300 }
        }
        GridView { objectName: "grid"; width: 400; height: 300 }
    })"));
    ASSERT_TRUE(root);
    Watch w(root);
    EXPECT_TRUE(w.lists->lists().empty()) << "nothing is followed before the start";
    w.lists->start();
    // A plain item in between does not hide "list". "inPage" is vertical but sits inside "page",
    // and "headerChips", "tabs" and "sideways" scroll horizontally, so these four are left out.
    EXPECT_EQ(names(w.lists->lists()), QStringList({ "grid", "list", "page" }));
}

TEST(OuterLists, ListsThatComeAndGoAreFoundAgainAndTheLeftOnesLetGo)
{
    QmlFixture fx;
    auto* root = qobject_cast<QQuickItem*>(fx.make(R"(Item {
        width: 400; height: 600
        property alias loader: loader
        Item {
            Loader {
                id: loader
                active: false
                sourceComponent: Item { ListView { objectName: "loaded"; width: 400; height: 600 } }
            }
        }
        ListView { objectName: "kept"; width: 400; height: 600 }
    })"));
    ASSERT_TRUE(root);
    Watch w(root);
    w.lists->start();
    EXPECT_EQ(names(w.lists->lists()), QStringList({ "kept" }));

    auto* loader = root->property("loader").value<QQuickItem*>();
    loader->setProperty("active", true);
    // The new search runs from the event loop, so the result has to be waited for and cannot be
    // read right after the change.
    EXPECT_TRUE(test::waitUntil([&] { return w.lists->lists().size() == 2; })) << "a list loaded deep down is found";
    EXPECT_EQ(names(w.lists->lists()), QStringList({ "kept", "loaded" }));
    auto* loaded = test::child(root, "loaded");
    ASSERT_TRUE(loaded);
    loaded->setY(10);
    EXPECT_EQ(w.moves["loaded"], 1);

    // Taken out of the tree but alive: no longer followed.
    loaded->setParentItem(nullptr);
    EXPECT_TRUE(test::waitUntil([&] { return w.lists->lists().size() == 1; }));
    loaded->setY(20);
    // The count would be 2 if the connection had outlived the list's place in the tree.
    EXPECT_EQ(w.moves["loaded"], 1) << "its links were dropped";
    auto* kept = test::child(root, "kept");
    kept->setY(5);
    // "kept" has been through several searches by now. A second link would make this one move
    // count as 2.
    EXPECT_EQ(w.moves["kept"], 1) << "found again once per search, never linked twice";

    // A list straight under the root.
    QQmlComponent c(&fx.engine);
    // Built without the fixture's make(), which would keep the object in its own store; here the
    // root becomes the owner.
    c.setData("import QtQuick\nListView { objectName: 'late' }", QUrl());
    auto* late = qobject_cast<QQuickItem*>(c.create());
    ASSERT_TRUE(late);
    late->setParent(root);
    // The two parents do different jobs: the QObject parent owns the item, and this one places it
    // in the visual tree, where the search looks.
    late->setParentItem(root);
    EXPECT_TRUE(test::waitUntil([&] { return w.lists->lists().size() == 2; }));
    EXPECT_EQ(names(w.lists->lists()), QStringList({ "kept", "late" }));
    delete loaded;
}
