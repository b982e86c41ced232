#pragma once
// The gallery's view mode: one view from a small JSON fixture, with fake providers, rendered at
// one size, language, theme and form to one PNG.
//
//   {
//     "view": "qrc:/qt/qml/Kivo/Onboarding/ConnectScreen.qml",
//     "session": {"answer": "hold"},          // the fake session controller: signed out, and
//                                             // hold | serverError | badAddress | signIn, "text"
//     "steps": ["view.model.server = 'kivo.example.com'", "view.model.submit()"]
//   }
//
// Steps are JavaScript run in order once the view is up, with `view` the view's root item.
#include <QSize>
#include <QString>

class QCommandLineParser;

namespace kivo::gallery {

struct ViewShot {
    QString fixture;
    QSize size{1200, 780};
    bool persian = false;
    bool dark = false;
    bool glass = true;
    QString png;
    // When set: where to write the scene rectangle of every visible item with an objectName,
    // as {"name": [x, y, width, height]}, for scripts that click on the real window.
    QString items;
    // Also fail a view that shows nothing or has text spilling out of its box (view_check.h).
    bool check = false;
};

// --view FIXTURE [--size WxH] [--language en|fa] [--theme light|dark] [--form glass|plain] [--png FILE]
//   [--items FILE]
// --check [--size WxH,...] [--language en,fa] [--theme ...] [--form ...] [--out DIR] FIXTURE...:
//   every fixture in every combination of the lists, in this one process, each shot checked.
void addViewOptions(QCommandLineParser& cli);
bool wantsView(const QCommandLineParser& cli);
bool wantsCheck(const QCommandLineParser& cli);
// 0 when every shot rendered cleanly; otherwise each problem is printed and the result is 2
// (1 when a shot could not be rendered at all).
int renderChecks(const QCommandLineParser& cli);
// 0 when the PNG was written without a QML warning; 2 with warnings; 1 when it failed.
int renderView(const QCommandLineParser& cli);
int renderView(const ViewShot& shot);

} // namespace kivo::gallery
