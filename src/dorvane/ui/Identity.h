#pragma once

// The product-identity texts of the main program.
namespace ui::identity {

inline constexpr const char* kApplicationTitle = "Dorvane";
inline constexpr const char* kMainCaption = "Dorvane Personel Devam Kontrol ve Puantaj";
inline constexpr const char* kProductLine = "Personel Devam Kontrol ve Puantaj Sistemi";
inline constexpr const char* kMaker = "Dorvane Yazılım";
inline constexpr const char* kWebAddress = "https://www.dorvane.example";

} // namespace ui::identity
