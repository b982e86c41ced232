#pragma once
// The names the benchmarks give a large office's colleagues: Latin and Persian first names and
// family names, combined by index.
namespace kivo::bench {

inline const char* const firstNames[] = {"Ali", "Sara", "Reza", "Mina", "Kaveh", "Nima", "Laleh", "Omid", "Parisa",
    "Babak", "Shirin", "Dariush", "Niloufar", "Arash", "Yasaman", "Hamid"};
inline const char16_t* const persianNames[] = {u"علی", u"سارا", u"رضا", u"مینا", u"کاوه", u"نیما", u"لاله", u"امید"};
inline const char* const lastNames[] = {"Kamali", "Rezaei", "Yazdi", "Tehrani", "Moradi", "Karimi", "Hosseini",
    "Ahmadi", "Jafari", "Sadeghi", "Rahimi", "Ghasemi"};

} // namespace kivo::bench
