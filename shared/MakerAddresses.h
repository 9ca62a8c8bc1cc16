#pragma once
// The maker's addresses, in one place for the program and the library.

// The home page as users see and type it (also the link of the about box).
inline constexpr char16_t CORVELLUM_HOME_PAGE[] = u"www.corvellum.org";
inline constexpr char16_t CORVELLUM_SKINS_PAGE[] = u"https://www.corvellum.org/skins/";
inline constexpr char16_t CORVELLUM_ONLINE_MANUAL[] = u"https://www.corvellum.org/files/en/manual/";
// Where users report unexpected exceptions.
inline constexpr char16_t CORVELLUM_SUPPORT_ADDRESS[] = u"support@corvellum.org";
