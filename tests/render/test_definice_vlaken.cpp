#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <string>

#include "common/paralelne.h"
#include "render/definice_vlaken.h"

namespace {

// Every thread made from here on asks for a stack no address space holds, until destroyed.
class TVlaknaNelzeVytvorit {
 public:
  TVlaknaNelzeVytvorit() {
    pthread_getattr_default_np(&puvodni_);
    pthread_attr_t obri;
    pthread_attr_init(&obri);
    pthread_attr_setstacksize(&obri, std::size_t{1} << 62);
    ok_ = pthread_setattr_default_np(&obri) == 0;
    pthread_attr_destroy(&obri);
  }
  ~TVlaknaNelzeVytvorit() {
    pthread_setattr_default_np(&puvodni_);
    pthread_attr_destroy(&puvodni_);
  }
  bool Ok() const { return ok_; }

 private:
  pthread_attr_t puvodni_;
  bool ok_ = false;
};

// Start-up with no thread to be had: the reason comes back as text (never an exception that
// would end the program), nothing is left half made (no pool stays registered for the readers'
// passes), and a later start-up works.
TEST(VytvoreniVlaken, ThreadsThatCannotBeMadeAreReportedAndNothingIsLeft) {
  std::string chyba;
  {
    TVlaknaNelzeVytvorit nelze;
    ASSERT_TRUE(nelze.Ok());
    EXPECT_NO_THROW(chyba = VytvorVlakna(3));
  }
  EXPECT_NE(chyba.find("could not be created"), std::string::npos) << chyba;
  EXPECT_FALSE(VlaknaVytvorena());
  EXPECT_EQ(FondBehu(), nullptr);
  EXPECT_EQ(PocetVlaken, 0);
  EXPECT_EQ(PocetVlakenNahledu, 0);

  EXPECT_EQ(VytvorVlakna(2), "");
  EXPECT_TRUE(VlaknaVytvorena());
  EXPECT_EQ(PocetVlaken, 2);
  EXPECT_EQ(FondBehu(), &VlaknaPrepoctu());
  UvolniVlakna();
  EXPECT_FALSE(VlaknaVytvorena());
  EXPECT_EQ(FondBehu(), nullptr);
}

}  // namespace
