// The first names computer seats are shown with: two girls' lists and a boys' list. A name
// that occurs twice in a list is twice as likely to be drawn.
#include "game/table/computer_names.h"

#include "engine/core/engine.h"

namespace bluff {
namespace {

// The declared size must match the entries. One name too many does not compile, but one too few
// does, and leaves an empty name at the end that can be drawn. Emily stands here twice, so she
// comes up 2 times in 147 on average.
constexpr std::array<std::string_view, 147> kGirlsNames = {
    "Susan",    "Dorothy",  "Jessica", "Jennifer", "Mary",     "Barbara",  "Elisa",     "Helen",
    "Betty",    "Margaret", "Doris",   "Evelyn",   "Shirley",  "Florence", "Virginia",  "Rose",
    "Emily",    "Amelia",   "Daisy",   "Alice",    "Isabelle", "Ella",     "Charlotte", "Maisie",
    "Eliza",    "Millie",   "Amber",   "Darcie",   "Orla",     "Nancy",    "Grace",     "Nora",
    "Alixis",   "Brooklyn", "Madison", "Sophie",   "Emily",    "Abigail",  "Chloe",     "Zoe",
    "Sofia",    "Clara",    "Mia",     "Jade",     "Flavia",   "Laurie",   "Emy",       "Eliane",
    "Justine",  "Coralie",  "Adele",   "Maelie",   "Delphine", "Elene",    "Maika",     "Kayla",
    "Eloise",   "Zoey",     "Arielle", "Abijah",   "Abia",     "Adabelle", "Addy",      "Adamaris",
    "Edrie",    "Edna",     "Eevi",    "Haley",    "Halina",   "Hathai",   "Kahula",    "Kainoa",
    "Kaipo",    "Kalisha",  "Naeva",   "Nadine",   "Nabila",   "Octavia",  "Odessa",    "Odella",
    "Qamar",    "Qiana",    "Quinn",   "Sabina",   "Sabah",    "Talisha",  "Taina",     "Valencia",
    "Aisha",    "Aida",     "Amal",    "Farah",    "Fatima",   "Gamila",   "Iman",      "Atefah",
    "Najwa",    "Nazmina",  "Zaveria", "Qadira",   "Rihanna",  "Nuha",     "Salma",     "Zaida",
    "Zaina",    "Yadira",   "Zahra",   "Ameena",   "Ayda",     "Amira",    "Imra",      "Rumaiswa",
    "Saira",    "Sania",    "Palmira", "Parveen",  "Vaseela",  "Shamina",  "Aadhya",    "Saanvi",
    "Aanya",    "Anika",    "Riya",    "Ahana",    "Aarohi",   "Anvi",     "Shreya",    "Dhriti",
    "Trisha",   "Tanvi",    "Medha",   "Andrea",   "Ishita",   "Ishaani",  "Ishanvi",   "Manya",
    "Zoya",     "Suhani",   "Suhana",  "Sana",     "Shama",    "Raveena",  "Bhuvi",     "Amisha",
    "Niharika", "Isha",     "Samaira",
};

// Alfred, Abbas and Jabir are listed twice, which gives each of them 2 chances in 150. An entry
// may hold a space, as "Barkat Ali" does, so code that shows or sends a name cannot take it for a
// single word.
constexpr std::array<std::string_view, 150> kBoysNames = {
    "Liam",    "Benjamin", "Michael",   "John",     "James",      "William", "Robert",  "David",
    "Franco",  "Alfred",   "Samuel",    "Walter",   "Amos",       "Oscar",   "Alfred",  "Percy",
    "Max",     "Jack",     "George",    "Isaac",    "Toby",       "Albert",  "Tommy",   "Adam",
    "Lewis",   "Louis",    "Fredrick",  "Ryan",     "Bobby",      "Jackson", "Felix",   "Nathan",
    "Jayden",  "Anthony",  "Tristan",   "Zack",     "Antoine",    "Justin",  "Nicolas", "Dylan",
    "Maxime",  "Milan",    "Tyler",     "Simon",    "Eliott",     "Daniel",  "Joshua",  "Louka",
    "Remi",    "Zackery",  "Damien",    "Evan",     "Matheo",     "Derek",   "Enzo",    "Aiden",
    "Malik",   "Vincent",  "Hubert",    "Caleb",    "Aapeli",     "Abbas",   "Abbey",   "Caesar",
    "Caden",   "Babak",    "Bahman",    "Eban",     "Faddey",     "Galvin",  "Ganix",   "Hadley",
    "Hackett", "Jabir",    "Idan",      "Icarus",   "Ian",        "Kael",    "Kagan",   "Kahula",
    "Parnell", "Neal",     "Needham",   "Rafael",   "Radley",     "Tadeo",   "Tacitus", "Tamir",
    "Valdez",  "Valence",  "Abbas",     "Aziz",     "Ahad",       "Hafiz",   "Hakim",   "Adeel",
    "Asghar",  "Aladdin",  "Akram",     "Bashir",   "Barkat Ali", "Bilal",   "Dawoud",  "Ekram",
    "Faheem",  "Faiz",     "Fasih",     "Faizan",   "Farid",      "Farooq",  "Fayez",   "Hazem",
    "Hadem",   "Hamza",    "Hadid",     "Haldun",   "Hussein",    "Imtiaz",  "Ilyas",   "Jabir",
    "Aarush",  "Arnav",    "Abhimanyu", "Aditya",   "Advik",      "Advith",  "Atharv",  "Dhruv",
    "Kabir",   "Karan",    "Krish",     "Nachiket", "Ranbir",     "Pranav",  "Rayan",   "Rishi",
    "Rithvik", "Sathwik",  "Samarth",   "Vihaan",   "Tejas",      "Zayan",   "Zaheer",  "Nashath",
    "Oswin",   "Joel",     "Inderveer", "Jagvir",   "Bhushan",    "Bhavish",
};

// Largely the first girls' list in another order, but not a copy: Addison is only here, while Iman
// is only in the first. An edit to one list does not reach the other. Kahula is in all three
// lists, so even a girl's and a boy's draw can give the same name.
constexpr std::array<std::string_view, 142> kGirlsNames1 = {
    "Zoey",     "Arielle", "Abijah",   "Abia",      "Adabelle", "Addy",     "Addison",  "Adamaris",
    "Edrie",    "Edna",    "Eevi",     "Haley",     "Halina",   "Hathai",   "Kahula",   "Kainoa",
    "Kaipo",    "Kalisha", "Naeva",    "Charlotte", "Maisie",   "Eliza",    "Millie",   "Amber",
    "Darcie",   "Orla",    "Nancy",    "Grace",     "Nora",     "Alixis",   "Brooklyn", "Madison",
    "Sophie",   "Emily",   "Abigail",  "Chloe",     "Zoe",      "Sofia",    "Clara",    "Mia",
    "Jade",     "Flavia",  "Laurie",   "Emy",       "Eliane",   "Justine",  "Coralie",  "Susan",
    "Dorothy",  "Jessica", "Jennifer", "Mary",      "Barbara",  "Elisa",    "Helen",    "Betty",
    "Margaret", "Doris",   "Evelyn",   "Shirley",   "Florence", "Virginia", "Rose",     "Emily",
    "Amelia",   "Daisy",   "Alice",    "Isabelle",  "Ella",     "Adele",    "Maelie",   "Delphine",
    "Elene",    "Maika",   "Kayla",    "Eloise",    "Nadine",   "Nabila",   "Octavia",  "Odessa",
    "Odella",   "Qamar",   "Qiana",    "Quinn",     "Sabina",   "Sabah",    "Talisha",  "Taina",
    "Valencia", "Aisha",   "Aida",     "Amal",      "Farah",    "Fatima",   "Gamila",   "Anvi",
    "Shreya",   "Shama",   "Raveena",  "Bhuvi",     "Rihanna",  "Nuha",     "Salma",    "Zaida",
    "Zaina",    "Yadira",  "Zahra",    "Ameena",    "Ayda",     "Amira",    "Dhriti",   "Trisha",
    "Tanvi",    "Medha",   "Andrea",   "Ishita",    "Ishaani",  "Ishanvi",  "Manya",    "Zoya",
    "Suhani",   "Suhana",  "Sana",     "Imra",      "Rumaiswa", "Saira",    "Sania",    "Palmira",
    "Parveen",  "Vaseela", "Shamina",  "Aadhya",    "Saanvi",   "Aanya",    "Anika",    "Riya",
    "Ahana",    "Aarohi",  "Amisha",   "Niharika",  "Isha",     "Samaira",
};

}  // namespace

// The three arrays differ in length and so in type; a span gives them one type that DrawName can
// take. The arrays live as long as the program, so a caller may keep the span.
std::span<const std::string_view> FirstGirlsNames() {
  return kGirlsNames;
}
std::span<const std::string_view> BoysNames() {
  return kBoysNames;
}
std::span<const std::string_view> SecondGirlsNames() {
  return kGirlsNames1;
}

namespace {

// A uniform draw from the engine's generator, so a seeded engine dresses a table the same way
// every time; without an engine (a bare call), from a clock-seeded one.
std::string DrawName(std::span<const std::string_view> names) {
  // Kept between calls, one for each thread, so that successive draws move along one sequence. A
  // generator made afresh in each call could repeat a name if the clock had not moved on.
  static thread_local engine::Random fallback;
  // Bound by reference, so a draw advances the engine's own generator; a copy would give the same
  // name again and again. Deck::Shuffle draws from the engine's generator too, so one name more or
  // less before a shuffle changes the cards of a seeded match.
  engine::Random& random =
      engine::Engine::Current() ? engine::Engine::Current()->random() : fallback;
  // The list size is the bound that must never come out: for 147 names the index has to lie in 0
  // to 146, and an empty list would leave nothing to pick. Since the draw is an index, adding,
  // removing or moving entries changes which name a given seed produces. The result is a string of
  // its own, independent of the list.
  return std::string(names[static_cast<size_t>(random.Range(0, static_cast<int>(names.size())))]);
}

}  // namespace

// Nothing remembers earlier results, so two seats can receive the same name; a caller that wants
// them distinct has to compare and draw again. The avatar is not chosen here either: the caller
// takes one from the range that goes with the list.
std::string GetGirlsName() {
  return DrawName(FirstGirlsNames());
}
std::string GetBoysName() {
  return DrawName(BoysNames());
}
std::string GetGirlsName1() {
  return DrawName(SecondGirlsNames());
}

}  // namespace bluff
