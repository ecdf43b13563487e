#pragma once
// One JSON text of the encrypted store. A stored text the reader cannot take is never thrown
// away on its own: the manager starts from its empty default, the text stays under its key while
// nothing is gained, and the first gain that is saved keeps a copy of it under "<key>.UNREADABLE"
// before writing, so that a better reader can still recover it.

#include <string>
#include <string_view>

class StoredJsonText {
 public:
  static constexpr const char* kUnreadableSuffix = ".UNREADABLE";

  StoredJsonText() = default;
  StoredJsonText(std::string key, std::string defaultText);

  /// The stored text, or the default when none is stored. An entry that is there but does not
  /// decrypt (the store has reported it) is kept like a text that does not parse.
  std::string Load();
  /// The loaded text could not be read: one log line naming the key and the problem.
  void MarkUnreadable(std::string_view problem);
  /// Writes the text. While the stored text is unreadable only a gain writes, after keeping the
  /// old text; other saves leave it in place. True if it wrote.
  bool Save(std::string_view text, bool gain);

  bool unreadable() const { return unreadable_; }
  const std::string& key() const { return key_; }

 private:
  void KeepUnreadableCopy() const;

  std::string key_;
  std::string default_;
  bool unreadable_ = false;
};
