/*
 * Gives a window the lowest cascade step that no other visible window of its group holds. On X11
 * the step is a CARDINAL property on the window itself, named after the group. Every window down
 * to kDepth levels below each root is asked for that property while the server is grabbed. Without
 * an X connection, the steps are Qt properties on this process's top-level widgets. LowestFree
 * turns the taken steps into the answer on both paths.
 */
#include "platform/cascade.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/x11.h"

namespace platform {
namespace {

// The process's own mark, where no X server keeps one.
constexpr char kGroup[] = "cascadeGroup";
constexpr char kStep[] = "cascadeStep";

// How deep below the root a client window lies: its window manager's frame, and KWin's wrapper
// inside that frame, stand between.
constexpr int kDepth = 3;

// Counts up through the sorted steps until a gap appears, and skips repeated values. For example,
// {2,0,0} sorts to {0,0,2}: 0 moves step to 1, the second 0 is ignored, and 2 ends the loop,
// giving 1.
int LowestFree(std::vector<int> taken) {
  std::sort(taken.begin(), taken.end());
  int step = 0;
  for (int t : taken)
    if (t == step) ++step;
    else if (t > step) break;
  return step;
}

template <typename Reply>
struct Freed {
  Reply* reply;
  ~Freed() { std::free(reply); }
};

std::vector<xcb_window_t> Children(xcb_connection_t* c, const std::vector<xcb_window_t>& parents) {
  std::vector<xcb_query_tree_cookie_t> asked;
  // Every query is sent before any reply is awaited, so a whole level costs one round trip;
  // parents whose reply fails contribute nothing.
  for (xcb_window_t parent : parents) asked.push_back(xcb_query_tree(c, parent));
  std::vector<xcb_window_t> children;
  for (xcb_query_tree_cookie_t cookie : asked) {
    const Freed<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, cookie, nullptr)};
    if (!tree.reply) continue;
    const xcb_window_t* first = xcb_query_tree_children(tree.reply);
    children.insert(children.end(), first, first + xcb_query_tree_children_length(tree.reply));
  }
  return children;
}

std::vector<int> StepsOnScreen(xcb_connection_t* c, xcb_atom_t mark, xcb_window_t self) {
  std::vector<xcb_window_t> level, every;
  for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(c)); roots.rem; xcb_screen_next(&roots))
    level.push_back(roots.data->root);
  // Goes level by level, from the roots' children down to their children's children, collecting
  // every window seen on the way.
  for (int depth = 0; depth < kDepth && !level.empty(); ++depth) {
    level = Children(c, level);
    every.insert(every.end(), level.begin(), level.end());
  }
  std::vector<xcb_get_property_cookie_t> asked;
  for (xcb_window_t w : every) asked.push_back(xcb_get_property(c, 0, w, mark, XCB_ATOM_CARDINAL, 0, 1));
  std::vector<int> steps;
  for (size_t i = 0; i < asked.size(); ++i) {
    const Freed<xcb_get_property_reply_t> p{xcb_get_property_reply(c, asked[i], nullptr)};
    // The window's own earlier mark is not counted, and only a single 32-bit value is accepted as
    // a step.
    if (p.reply && every[i] != self && p.reply->format == 32 && xcb_get_property_value_length(p.reply) == 4)
      steps.push_back(int(*static_cast<const uint32_t*>(xcb_get_property_value(p.reply))));
  }
  return steps;
}

int TakeOnX(xcb_connection_t* c, QWidget* window, const QString& group) {
  const QByteArray name = "_TAVRINO_CASCADE_" + group.toUtf8();
  const Freed<xcb_intern_atom_reply_t> atom{
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr)};
  // If the atom cannot be interned, the window gets step 0 and is left unmarked.
  if (!atom.reply) return 0;
  const auto self = static_cast<xcb_window_t>(window->winId());
  // The grab keeps other clients from writing a mark between reading the steps and setting this
  // one.
  xcb_grab_server(c);
  const uint32_t step = uint32_t(LowestFree(StepsOnScreen(c, atom.reply->atom, self)));
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, self, atom.reply->atom, XCB_ATOM_CARDINAL, 32, 1, &step);
  xcb_ungrab_server(c);
  // Sends the property change and the ungrab at once, rather than leaving them buffered.
  xcb_flush(c);
  return int(step);
}

}  // namespace

int TakeCascadeStep(QWidget* window, const QString& group) {
  if (xcb_connection_t* c = X11Connection()) return TakeOnX(c, window, group);
  std::vector<int> taken;
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != window && other->isVisible() && other->property(kGroup).toString() == group) taken.push_back(other->property(kStep).toInt());
  const int step = LowestFree(taken);
  window->setProperty(kGroup, group);
  window->setProperty(kStep, step);
  return step;
}

}  // namespace platform
