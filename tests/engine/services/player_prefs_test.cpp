/*
 * Checks that the static PlayerPrefs calls act on the PrefsStore that a ScopedPrefsStore has
 * installed for the calling thread. Scopes nest, and each puts the previous store back when it
 * ends. Without a store the calls tested here throw std::logic_error, so a scope must be in place
 * before preferences are used.
 */
#include "engine/services/player_prefs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/services/temp_dir.h"

using engine::PlayerPrefs;
using engine::PrefsStore;
using engine::ScopedPrefsStore;

namespace {

TEST(PlayerPrefsTest, RoutesToTheStoreOfTheCallingThread) {
  testsupport::TempDir dir;
  PrefsStore main_store(dir / "main.json");
  PrefsStore other_store(dir / "other.json");
  ScopedPrefsStore scope(&main_store);
  PlayerPrefs::SetInt("Coins", 10);

  // The lambda captures the stores by reference, so join has to come before they are read again or
  // destroyed.
  std::thread other([&] {
    EXPECT_EQ(PlayerPrefs::store(), nullptr);  // a new thread starts with no store
    ScopedPrefsStore other_scope(&other_store);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    PlayerPrefs::SetInt("Coins", 20);
    PlayerPrefs::SetString("Name", "bot");
    EXPECT_TRUE(PlayerPrefs::Save());
  });
  other.join();

  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
  EXPECT_EQ(other_store.GetInt("Coins"), 20);
  EXPECT_FALSE(main_store.HasKey("Name"));
  // Loading into a third store shows that Save on the other thread wrote that thread's file.
  PrefsStore reloaded(dir / "other.json");
  ASSERT_EQ(reloaded.Load(), PrefsStore::LoadResult::Loaded);
  EXPECT_EQ(reloaded.GetString("Name"), "bot");
}

TEST(PlayerPrefsTest, TheFacadeCoversTheWholeStoreApi) {
  testsupport::TempDir dir;
  PrefsStore store(dir / "prefs.json");
  ScopedPrefsStore scope(&store);
  PlayerPrefs::SetFloat("Volume", 0.5f);
  PlayerPrefs::SetString("Name", "Ann");
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ann");
  // "Name" holds a string at this point, so asking for an int gives the default 4.
  EXPECT_EQ(PlayerPrefs::GetInt("Name", 4), 4);
  PlayerPrefs::DeleteKey("Name");
  EXPECT_FALSE(store.HasKey("Name"));
  PlayerPrefs::DeleteAll();
  EXPECT_EQ(store.size(), 0u);
}

TEST(PlayerPrefsTest, ScopesNestAndRestoreThePreviousStore) {
  testsupport::TempDir dir;
  PrefsStore outer(dir / "a.json");
  PrefsStore inner(dir / "b.json");
  {
    ScopedPrefsStore a(&outer);
    {
      ScopedPrefsStore b(&inner);
      EXPECT_EQ(PlayerPrefs::store(), &inner);
    }
    EXPECT_EQ(PlayerPrefs::store(), &outer);
  }
  EXPECT_EQ(PlayerPrefs::store(), nullptr);
}

TEST(PlayerPrefsTest, UseWithoutAStoreIsAnError) {
  // A store left over on this thread would keep the calls below from throwing, so the test stops
  // here if there is one.
  ASSERT_EQ(PlayerPrefs::store(), nullptr);
  EXPECT_THROW(PlayerPrefs::GetInt("Coins"), std::logic_error);
  EXPECT_THROW(PlayerPrefs::SetInt("Coins", 1), std::logic_error);
  EXPECT_THROW(PlayerPrefs::Save(), std::logic_error);
}

}  // namespace
