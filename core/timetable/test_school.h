// A small school for the timetable engine's tests: two shifts, one lab, three classes.
//
//   SchoolDocument doc = testSchool();
//   doc.timetable = Timetable{};  doc.timetable->placements = {block("8A-mat", 0, 0)};
#pragma once

#include <string>

#include "core/model/document.h"

namespace quorvel::testing {

// Days Monday..Saturday, Monday to Friday active. Shifts "m" (Manhã, 07:00) and "t" (Tarde,
// 13:00): 6 periods of 45 minutes, gap 5, a 25-minute break after the 3rd. Room "lab"
// (capacity 1). Subjects "mat" (max 2 a day), "fis" (needs the lab), "por" (double).
// Plan column grade 8: mat 4, fis 3, por 4. Classes "8A", "8B" in the morning, "8C" in the
// afternoon. Teachers "ana" (mat), "rui" (fis), "eva" (por). Lessons "{class}-{subject}",
// e.g. "8A-mat", each with its teacher.
inline SchoolDocument testSchool() {
  SchoolDocument d;
  const char* names[] = {"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira", "Sábado"};
  for (int i = 0; i < 6; ++i) d.days.push_back({names[i], i < 5});
  d.shifts.push_back({"m", "Manhã", "07:00", 45, 5, 6, 3, 25});
  d.shifts.push_back({"t", "Tarde", "13:00", 45, 5, 6, 3, 25});
  d.rooms.push_back({"lab", "Laboratório", 1});
  Subject mat;
  mat.id = "mat", mat.code = "MAT", mat.name = "Matemática", mat.color = "#111111";
  Subject fis = mat;
  fis.id = "fis", fis.code = "FIS", fis.name = "Física", fis.roomId = "lab";
  Subject por = mat;
  por.id = "por", por.code = "POR", por.name = "Português", por.isDouble = true;
  d.subjects = {mat, fis, por};
  d.plan.columns.push_back({"c8", 8, "", ""});
  d.plan.rows.push_back({"mat", {{"c8", 4}}});
  d.plan.rows.push_back({"fis", {{"c8", 3}}});
  d.plan.rows.push_back({"por", {{"c8", 4}}});
  for (const char* c : {"8A", "8B", "8C"}) {
    SchoolClass k;
    k.id = c, k.name = c, k.grade = 8, k.shiftId = std::string(c) == "8C" ? "t" : "m";
    k.room = std::string("Sala ") + c;
    d.classes.push_back(k);
  }
  Teacher ana;
  ana.id = "ana", ana.code = "ANA", ana.name = "Ana Lopes";
  Teacher rui = ana;
  rui.id = "rui", rui.code = "RUI", rui.name = "Rui Mate";
  Teacher eva = ana;
  eva.id = "eva", eva.code = "EVA", eva.name = "Eva Sousa";
  d.teachers = {ana, rui, eva};
  for (const char* c : {"8A", "8B", "8C"}) {
    for (auto [subject, teacher] : {std::pair{"mat", "ana"}, std::pair{"fis", "rui"}, std::pair{"por", "eva"}}) {
      Lesson l;
      l.id = std::string(c) + "-" + subject, l.classId = c, l.subjectId = subject, l.teacherId = teacher;
      d.lessons.push_back(l);
    }
  }
  return d;
}

inline Placement block(std::string lessonId, Whole day, Whole period, Whole length = 1) {
  Placement p;
  p.lessonId = std::move(lessonId), p.day = day, p.period = period, p.length = length;
  return p;
}

}  // namespace quorvel::testing
