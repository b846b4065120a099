/*
 * Ties one shared object to the "Clean Up" notification, on which the holder drops its reference;
 * the object itself is freed only when nobody else shares it.
 */
#include "app/Foundation/Utilities/Caches/KRCacheIfPossible.h"

#include "platform/NotificationCenter/NotificationCenter.h"

std::shared_ptr<KRCacheIfPossible> KRCacheIfPossible::createWithObject(std::shared_ptr<void> object) {
    return std::make_shared<KRCacheIfPossible>(std::move(object));
}

KRCacheIfPossible::KRCacheIfPossible(std::shared_ptr<void> object) : object_(std::move(object)) {
    platform::NotificationCenter::defaultCenter().addObserver(this, "Clean Up", nullptr,
                                                              [this](const platform::Notification&) {
                                                                  cacheNeedsCleaning();
                                                              });
}

// The callback keeps a bare this, so it must be unregistered before the holder is gone.
KRCacheIfPossible::~KRCacheIfPossible() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
