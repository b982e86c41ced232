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
class QQmlEngine;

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
    // Fail (exit 3) when a shown text left nothing where it stands (drawn_check.h).
    bool checkDrawn = false;
    // Also fail a view that shows nothing or has text spilling out of its box (view_check.h).
    bool check = false;
};

// --view FIXTURE [--size WxH] [--language en|fa] [--theme light|dark] [--form glass|plain] [--png FILE]
//   [--items FILE] [--check-drawn]
// --check [--size WxH,...] [--language en,fa] [--theme ...] [--form ...] [--out DIR] FIXTURE...:
//   every fixture in every combination of the lists, in this one process, each shot checked.
void addViewOptions(QCommandLineParser& cli);
bool wantsView(const QCommandLineParser& cli);
bool wantsCheck(const QCommandLineParser& cli);
// 0 when every shot rendered cleanly; otherwise each problem is printed and the result is 2
// (1 when a shot could not be rendered at all).
int renderChecks(const QCommandLineParser& cli);
// 0 when the PNG was written without a QML warning; 2 with warnings; 3 when a text was not
// drawn (with --check-drawn); 1 when it failed.
int renderView(const QCommandLineParser& cli);
int renderView(const ViewShot& shot);
// Glass segmented controls draw with the loupe tab bar, as in the app.
void useSegmentedLoupe(QQmlEngine& engine);

} // namespace kivo::gallery
