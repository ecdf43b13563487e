/*
 * Tells whether an event has no subscribers, given a reference or a pointer; a null pointer counts
 * as empty, so callers can pass one unchecked.
 */
#pragma once

#include "engine/core/Event.h"

struct MulticastDelegateExtensions {
  /// True if the notification has no subscriber.
  template <class... Args>
  static bool IsNullOrEmpty(const engine::Event<Args...>& notification) {
    return notification.empty();
  }
  template <class... Args>
  static bool IsNullOrEmpty(const engine::Event<Args...>* notification) {
    return !notification || notification->empty();
  }
};
