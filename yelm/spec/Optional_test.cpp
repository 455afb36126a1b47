#include "yelm/spec/Optional.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace yelm {
namespace {

// Counts destructions of the values it is moved or constructed into.
struct Tracked {
    explicit Tracked(int* destroyed) : destroyed(destroyed) {}
    Tracked(Tracked&& other) noexcept : destroyed(other.destroyed) {}
    ~Tracked() { ++*destroyed; }
    int* destroyed;
};

TEST(OptionalTest, EmptyHolderRaisesOnValue) {
    Optional<int> empty;
    EXPECT_FALSE(empty.hasValue());
    try {
        empty.value();
        FAIL() << "value() of an empty holder returned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Optional no value", e.what());
    }
    const Optional<std::string>& constEmpty = Optional<std::string>();
    EXPECT_THROW(constEmpty.value(), std::runtime_error);
}

TEST(OptionalTest, EmplaceDestroysTheOldValueOnceAndHoldsTheNew) {
    int firstDestroyed = 0;
    int secondDestroyed = 0;
    {
        Optional<Tracked> holder;
        holder.emplace(Tracked(&firstDestroyed));
        firstDestroyed = 0;  // the moved-from temporary
        holder.emplace(Tracked(&secondDestroyed));
        EXPECT_EQ(1, firstDestroyed);
        secondDestroyed = 0;
        EXPECT_EQ(&secondDestroyed, holder.value().destroyed);
    }
    EXPECT_EQ(1, firstDestroyed);
    EXPECT_EQ(1, secondDestroyed);
}

TEST(OptionalTest, EmplaceLeavesTheArgumentMovedFrom) {
    Optional<std::vector<std::string>> holder;
    std::vector<std::string> list{"a", "b"};
    holder.emplace(std::move(list));
    EXPECT_EQ(2u, holder.value().size());
    EXPECT_TRUE(list.empty());
}

TEST(OptionalTest, ResetEmptiesAndIsHarmlessOnAnEmptyHolder) {
    Optional<std::string> holder;
    holder.reset();
    EXPECT_FALSE(holder.hasValue());
    holder.emplace("text");
    holder.reset();
    EXPECT_FALSE(holder.hasValue());
}

TEST(OptionalTest, MoveAssignment) {
    Optional<std::string> target;
    target.emplace("old");
    Optional<std::string> emptySource;
    target = std::move(emptySource);
    EXPECT_FALSE(target.hasValue());

    Optional<std::string> source;
    source.emplace("moved");
    target = std::move(source);
    ASSERT_TRUE(target.hasValue());
    EXPECT_EQ("moved", target.value());
    // The source keeps its cell, holding the moved-from (empty) string.
    ASSERT_TRUE(source.hasValue());
    EXPECT_EQ("", source.value());
}

TEST(OptionalTest, HolderOfAPointerTellsItsThreeStatesApart) {
    Optional<std::shared_ptr<int>> holder;
    EXPECT_FALSE(holder.hasValue());
    holder.emplace(nullptr);
    ASSERT_TRUE(holder.hasValue());
    EXPECT_EQ(nullptr, holder.value());
    holder.emplace(std::make_shared<int>(3));
    EXPECT_EQ(3, *holder.value());
}

}  // namespace
}  // namespace yelm
