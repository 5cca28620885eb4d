#pragma once
// The upgrade shop's three lines. Values outside the three are answered as the shop's operations
// say (false, "Max", "Not Found").
enum class IncrementalCategory : int { Castle = 0, Damage = 1, FireRate = 2 };
