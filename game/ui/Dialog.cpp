/*
 * Gathers the UI parts below the dialog once, in Awake, and forwards Show and Hide to those that
 * still exist. Parts added later are not in the list.
 */
#include "game/ui/Dialog.h"

#include "engine/scene/ComponentRegistry.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(Dialog);

void Dialog::Awake() {
  parts_.clear();
  for (uGUIParts* p : GetComponentsInChildren<uGUIParts>(true)) parts_.emplace_back(p);
  if (!isShow) Hide();
}

void Dialog::Show() {
  for (auto& p : parts_)
    if (p) p->Show();
}

void Dialog::Hide() {
  for (auto& p : parts_)
    if (p) p->Hide();
}

std::string Dialog::FormatMessage(const std::string& message) {
  const std::string sep = kLineSeparator;
  std::string out;
  size_t from = 0;
  // Each search resumes behind the last separator. "A ¥n B" becomes "A", a line break and "B"; the
  // append after the loop copies the tail, or the whole message when nothing matched.
  for (size_t at; (at = message.find(sep, from)) != std::string::npos; from = at + sep.size()) {
    out.append(message, from, at - from);
    out.push_back('\n');
  }
  out.append(message, from, std::string::npos);
  return out;
}

void Dialog::Show(const std::string& message) {
  if (messageText) messageText->setText(FormatMessage(message));
  Show();
}

void Dialog::Reflect(engine::FieldVisitor& v) {
  v.Field("messageText", messageText);
  v.Field("isShow", isShow);
}

}  // namespace Korvane
