// Run-time classes, the framework's object memory and its exceptions.
#include <gtest/gtest.h>

#include <cstring>

#include "mfc/afxwin.h"
#include "tvxplat/faults.h"
#include "tvxplat/msgbox.h"
#include "tvxplat/testing.h"

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

// An exception with a code, creatable by class, whose report says nothing.
class CCodeException : public CException {
    DECLARE_DYNCREATE(CCodeException)
public:
    CCodeException() = default;
    explicit CCodeException(unsigned code) : code(code) {}
    ~CCodeException() override { ++destroyed; }
    unsigned code = 0;
    static int destroyed;
};
IMPLEMENT_DYNCREATE(CCodeException, CException)
int CCodeException::destroyed = 0;

TEST(RuntimeClass, NamesAndDerivation) {
    CCircle circle;
    CRuntimeClass *c = circle.GetRuntimeClass();
    EXPECT_STREQ(c->m_lpszClassName, "CCircle");
    EXPECT_EQ(c->m_nObjectSize, int(sizeof(CCircle)));
    EXPECT_EQ(c, RUNTIME_CLASS(CCircle));
    EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_FALSE(circle.IsKindOf(nullptr));
    EXPECT_STREQ(RUNTIME_CLASS(CMemoryException)->m_pBaseClass->m_lpszClassName, "CException");
    EXPECT_STREQ(RUNTIME_CLASS(CWinApp)->m_pBaseClass->m_pBaseClass->m_lpszClassName, "CCmdTarget");
}

TEST(RuntimeClass, OnlyDynCreateClassesMakeObjects) {
    CObject *made = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(static_cast<CCircle *>(made)->radius, 7);
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    CObject *exception = RUNTIME_CLASS(CCodeException)->CreateObject();
    EXPECT_TRUE(exception->IsKindOf(RUNTIME_CLASS(CException)));
    delete exception;
}

class ObjectMemory : public tvx::testing::PlatformTest {};

TEST_F(ObjectMemory, AFailedNewThrowsTheMemoryException) {
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    bool caught = false;
    try {
        CShape *shape = new CCircle;
        delete shape;
    } catch (CMemoryException *e) {
        caught = true;
        e->Delete();
    }
    EXPECT_TRUE(caught);
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(new (std::nothrow) CCircle, nullptr);
    CCircle *fine = new (std::nothrow) CCircle;
    EXPECT_NE(fine, nullptr);
    delete fine;
}

class Exceptions : public tvx::testing::PlatformTest {};

TEST_F(Exceptions, MemoryExceptionIsOneStaticObjectCaughtAsCException) {
    CException *first = nullptr;
    try {
        AfxThrowMemoryException();
    } catch (CException *e) {
        first = e;
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
        e->Delete(); // a static exception survives Delete
    }
    ASSERT_NE(first, nullptr);
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException *e) {
        EXPECT_EQ(e, first);
        char text[64];
        UINT help = 99;
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof text, &help));
        EXPECT_STREQ(text, "Out of memory.");
        EXPECT_EQ(help, 0u);
        EXPECT_TRUE(e->GetErrorMessage(text, 4));
        EXPECT_STREQ(text, "Out");
    }
}

TEST_F(Exceptions, ThrownObjectsDeleteThemselves) {
    CCodeException::destroyed = 0;
    try {
        throw new CCodeException(0xC0000005u);
    } catch (CException *e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CCodeException)));
        EXPECT_EQ(static_cast<CCodeException *>(e)->code, 0xC0000005u);
        e->Delete();
    }
    EXPECT_EQ(CCodeException::destroyed, 1);
}

TEST_F(Exceptions, ReportErrorShowsTheMessage) {
    try {
        AfxThrowMemoryException();
    } catch (CException *e) {
        TvxMsgBoxPushAnswer(IDOK);
        EXPECT_EQ(e->ReportError(MB_ICONSTOP), IDOK);
    }
    CCodeException silent;
    silent.ReportError();
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Out of memory.");
    EXPECT_EQ(boxes[0].style, MB_ICONSTOP);
    EXPECT_EQ(boxes[1].text, "An unknown error has occurred.");
}

} // namespace
