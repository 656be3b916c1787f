-- Schema of the Dorvane database, with the tables of the break control program Gatrova.
-- SQL dialect 1, default character set WIN1254: the program creates the database itself
-- and then runs this file statement by statement.
-- Format rules (the program splits the file itself): every statement ends with a semicolon at the
-- end of a line, comments are whole lines starting with "--", no SET TERM, no COMMIT.
-- Columns are listed in their documented order. The per-payroll-field columns
-- (SAATk, DAKIKAk, GUNk of PUANTAJ, SAATk, GUNk, UCRETk of UCRETLER) are not created here:
-- they are added and dropped with the BORDRO rows.

-- ---------------------------------------------------------------------------
-- Terminal types and their line layouts. TIP is unique.
-- ---------------------------------------------------------------------------
CREATE TABLE SAAT (
  TIP VARCHAR(10) NOT NULL,
  YILBAS INTEGER,
  YILBIT INTEGER,
  AYBAS INTEGER,
  AYBIT INTEGER,
  GUNBAS INTEGER,
  GUNBIT INTEGER,
  PKNOBAS INTEGER,
  PKNOBIT INTEGER,
  TUSBAS INTEGER,
  TUSBIT INTEGER,
  SAATBAS INTEGER,
  SAATBIT INTEGER,
  MKBAS INTEGER,
  MKBIT INTEGER,
  GIRIS VARCHAR(1),
  CIKIS VARCHAR(1),
  AKTIF VARCHAR(1),
  GIRIS1 VARCHAR(1),
  GIRIS2 VARCHAR(1),
  GIRIS3 VARCHAR(1),
  CIKIS1 VARCHAR(1),
  CIKIS2 VARCHAR(1),
  CIKIS3 VARCHAR(1),
  EXEPATH VARCHAR(75),
  DAKIKABAS INTEGER,
  DAKIKABIT INTEGER,
  TRANSFILE VARCHAR(75),
  CONSTRAINT PK_SAAT PRIMARY KEY (TIP)
);

-- ---------------------------------------------------------------------------
-- Entry/exit pairs. SIRA is unique (unique index below) and drawn from GIRCIK_SIRA.
-- ---------------------------------------------------------------------------
CREATE TABLE GIRCIK (
  SIRA INTEGER,
  PKNO VARCHAR(5),
  GTARIH DATE,
  GSAAT VARCHAR(5),
  GDAKIKA INTEGER,
  GTUR VARCHAR(1),
  TUS1 VARCHAR(1),
  CTARIH DATE,
  CSAAT VARCHAR(5),
  CDAKIKA INTEGER,
  CTUR VARCHAR(1),
  TUS2 VARCHAR(1),
  MKOD VARCHAR(10),
  BOLUM INTEGER
);

-- ---------------------------------------------------------------------------
-- Special pass cards. KART is unique but nullable: plain index.
-- ---------------------------------------------------------------------------
CREATE TABLE MKART (
  KART VARCHAR(5),
  ALAN INTEGER,
  ITUR VARCHAR(10),
  MAZERET VARCHAR(15),
  MAK INTEGER,
  TOLERANS INTEGER,
  KTUR VARCHAR(16),
  ISURE INTEGER,
  ITIP VARCHAR(1),
  CIKIS VARCHAR(2)
);

-- ---------------------------------------------------------------------------
-- Users and rights. KAD is unique. PASS is widened from VARCHAR(15)
-- to VARCHAR(128): it holds an Argon2id hash string (97 characters).
-- ---------------------------------------------------------------------------
CREATE TABLE KULLANICI (
  KAD VARCHAR(10) NOT NULL,
  USERSURNAME VARCHAR(20),
  USERNAME VARCHAR(15),
  PASS VARCHAR(128),
  PERBILGI INTEGER,
  GIRCIK INTEGER,
  PUANTAJ INTEGER,
  SGBA INTEGER,
  IZIN INTEGER,
  EKKK INTEGER,
  RAPOR INTEGER,
  YPLAN INTEGER,
  GRUP INTEGER,
  CS INTEGER,
  BORDRO INTEGER,
  TABLO INTEGER,
  CONSTRAINT PK_KULLANICI PRIMARY KEY (KAD)
);

-- ---------------------------------------------------------------------------
-- Code lists, each keyed by KOD.
-- ---------------------------------------------------------------------------
CREATE TABLE BOLUM (
  KOD INTEGER NOT NULL,
  AD VARCHAR(30),
  CONSTRAINT PK_BOLUM PRIMARY KEY (KOD)
);

CREATE TABLE SERVIS (
  KOD INTEGER NOT NULL,
  AD VARCHAR(30),
  CONSTRAINT PK_SERVIS PRIMARY KEY (KOD)
);

CREATE TABLE GOREV (
  KOD INTEGER NOT NULL,
  AD VARCHAR(30),
  CONSTRAINT PK_GOREV PRIMARY KEY (KOD)
);

CREATE TABLE DURUM (
  KOD INTEGER NOT NULL,
  AD VARCHAR(30),
  CONSTRAINT PK_DURUM PRIMARY KEY (KOD)
);

CREATE TABLE FIRMA (
  KOD INTEGER NOT NULL,
  AD VARCHAR(50),
  ADRES VARCHAR(45),
  TEL1 VARCHAR(16),
  TEL2 VARCHAR(16),
  FAX VARCHAR(16),
  IL VARCHAR(20),
  ILCE VARCHAR(20),
  SSK VARCHAR(30),
  AKTIF VARCHAR(1),
  CONSTRAINT PK_FIRMA PRIMARY KEY (KOD)
);

CREATE TABLE BORDRO (
  KOD INTEGER NOT NULL,
  AD VARCHAR(30),
  KAD VARCHAR(7),
  BKOD VARCHAR(1),
  CARPAN INTEGER,
  CALAN INTEGER,
  CONSTRAINT PK_BORDRO PRIMARY KEY (KOD)
);

CREATE TABLE AVTUR (
  KOD INTEGER NOT NULL,
  TUR VARCHAR(30),
  ISARET VARCHAR(1),
  CONSTRAINT PK_AVTUR PRIMARY KEY (KOD)
);

-- ---------------------------------------------------------------------------
-- Provinces and districts, reference data loaded from db/ililce.csv.
-- ---------------------------------------------------------------------------
CREATE TABLE ILILCE (
  KOD VARCHAR(4) NOT NULL,
  PKOD VARCHAR(2),
  AD VARCHAR(20),
  CONSTRAINT PK_ILILCE PRIMARY KEY (KOD)
);

-- ---------------------------------------------------------------------------
-- Personnel. PKNO is unique but nullable: plain index.
-- ---------------------------------------------------------------------------
CREATE TABLE KIMLIK (
  PS INTEGER NOT NULL,
  PKNO VARCHAR(5),
  AD VARCHAR(15),
  SOYAD VARCHAR(20),
  GRUP INTEGER,
  SERVIS INTEGER,
  SIRKET INTEGER,
  BOLUM INTEGER,
  DURUM INTEGER,
  GOREV INTEGER,
  IGTARIH DATE,
  ICTARIH DATE,
  MAAS DOUBLE PRECISION,
  NSUCRET DOUBLE PRECISION,
  MSUCRET DOUBLE PRECISION,
  EMAAS DOUBLE PRECISION,
  DYER VARCHAR(20),
  DTARIH DATE,
  IL VARCHAR(20),
  ILCE VARCHAR(20),
  CINSIYET VARCHAR(1),
  CILTNO VARCHAR(7),
  KSIRANO VARCHAR(5),
  SAYFANO VARCHAR(5),
  NCVTAR DATE,
  NCVNED VARCHAR(10),
  KAYITNO VARCHAR(5),
  VYER VARCHAR(20),
  BABAAD VARCHAR(15),
  ANAAD VARCHAR(15),
  MEDHAL VARCHAR(7),
  ASDURUM VARCHAR(7),
  KGB VARCHAR(8),
  UYRUK VARCHAR(7),
  ESINIF VARCHAR(1),
  EVILILCE VARCHAR(35),
  EBELGENO VARCHAR(20),
  EVTAR DATE,
  EKC VARCHAR(10),
  AYNO VARCHAR(2),
  ELBNO VARCHAR(2),
  KULIZIN INTEGER,
  CCKSAY INTEGER,
  EGTDURUM VARCHAR(10),
  YDIL VARCHAR(10),
  EVTEL VARCHAR(15),
  UALAN VARCHAR(15),
  SSKNO VARCHAR(30),
  UKNO VARCHAR(11),
  BHNO VARCHAR(30),
  VKNO VARCHAR(10),
  ICIKSEBEB VARCHAR(40),
  RESIM BLOB SUB_TYPE 0,
  GYUCRET DOUBLE PRECISION,
  GYEMUCRET DOUBLE PRECISION,
  GSM VARCHAR(15),
  ADRES VARCHAR(75),
  SICILNO VARCHAR(20)
);

-- ---------------------------------------------------------------------------
-- Work groups.
-- ---------------------------------------------------------------------------
CREATE TABLE GRUP (
  KOD INTEGER NOT NULL,
  AD VARCHAR(30),
  VAD1 VARCHAR(30),
  VAD2 VARCHAR(30),
  VAD3 VARCHAR(30),
  VAD4 VARCHAR(30),
  VAD5 VARCHAR(30),
  BASSAAT1 INTEGER,
  BASSAAT2 INTEGER,
  BASSAAT3 INTEGER,
  BASSAAT4 INTEGER,
  BASSAAT5 INTEGER,
  BITSAAT1 INTEGER,
  BITSAAT2 INTEGER,
  BITSAAT3 INTEGER,
  BITSAAT4 INTEGER,
  BITSAAT5 INTEGER,
  TSAAT INTEGER,
  GSAAT INTEGER,
  GDSAAT1 INTEGER,
  GDSAAT2 INTEGER,
  GDSAAT3 INTEGER,
  GDSAAT4 INTEGER,
  GDSAAT5 INTEGER,
  MKOD VARCHAR(10),
  CONSTRAINT PK_GRUP PRIMARY KEY (KOD)
);

-- ---------------------------------------------------------------------------
-- Daily work-hour rule sets, in their documented physical column order.
-- ---------------------------------------------------------------------------
CREATE TABLE PUANBILGI (
  KOD INTEGER NOT NULL,
  AD VARCHAR(30),
  IGIRISS INTEGER,
  GGTOL INTEGER,
  EGTOL INTEGER,
  DCIKISS INTEGER,
  ECTOL INTEGER,
  GCTOL INTEGER,
  CSEBA1 INTEGER,
  BASLAMAS1 INTEGER,
  BITISS1 INTEGER,
  MINSURE1 INTEGER,
  MAKSURE1 INTEGER,
  CSEBA2 INTEGER,
  BASLAMAS2 INTEGER,
  BITISS2 INTEGER,
  MINSURE2 INTEGER,
  MAKSURE2 INTEGER,
  CSEBA3 INTEGER,
  BASLAMAS3 INTEGER,
  BITISS3 INTEGER,
  MINSURE3 INTEGER,
  MAKSURE3 INTEGER,
  CSEBA4 INTEGER,
  BASLAMAS4 INTEGER,
  BITISS4 INTEGER,
  MINSURE4 INTEGER,
  MAKSURE4 INTEGER,
  SSKBA INTEGER,
  SSKSURE INTEGER,
  MAD1 VARCHAR(20),
  MBAS1 INTEGER,
  MBIT1 INTEGER,
  MAD2 VARCHAR(20),
  MBAS2 INTEGER,
  MBIT2 INTEGER,
  MAD3 VARCHAR(20),
  MBAS3 INTEGER,
  MBIT3 INTEGER,
  MAD4 VARCHAR(20),
  MBAS4 INTEGER,
  MBIT4 INTEGER,
  MAD5 VARCHAR(20),
  MBAS5 INTEGER,
  MBIT5 INTEGER,
  MAD6 VARCHAR(20),
  MBAS6 INTEGER,
  MBIT6 INTEGER,
  MAD7 VARCHAR(20),
  MBAS7 INTEGER,
  MBIT7 INTEGER,
  MAD8 VARCHAR(20),
  MBAS8 INTEGER,
  MBIT8 INTEGER,
  GDSAAT INTEGER,
  ERCEZA INTEGER,
  GECCEZA INTEGER,
  EKSIKCEZA INTEGER,
  DEVAMSIZLIK INTEGER,
  BASLAMAS6 INTEGER,
  BITISS5 INTEGER,
  BITISS6 INTEGER,
  MINSURE5 INTEGER,
  MINSURE6 INTEGER,
  MAKSURE5 INTEGER,
  MAKSURE6 INTEGER,
  CSEBA5 INTEGER,
  CSEBA6 INTEGER,
  DEVCEZA INTEGER,
  HESTUR VARCHAR(2),
  GUNBIT INTEGER,
  GUNKAY VARCHAR(2),
  BASLAMAS5 INTEGER,
  CONSTRAINT PK_PUANBILGI PRIMARY KEY (KOD)
);

-- ---------------------------------------------------------------------------
-- Rounding of payroll fields, a single row.
-- ---------------------------------------------------------------------------
CREATE TABLE YUVARLA (
  SAAT INTEGER,
  UYON VARCHAR(1),
  SYON VARCHAR(1),
  UCRET DOUBLE PRECISION
);

-- ---------------------------------------------------------------------------
-- Clock-time re-mapping bands for imported times.
-- ---------------------------------------------------------------------------
CREATE TABLE SAATYUV (
  KOD INTEGER,
  DAKBAS INTEGER,
  SAATBAS VARCHAR(5),
  DAKBIT INTEGER,
  SAATBIT VARCHAR(5),
  DEGBASDAK INTEGER,
  DEGBASSAAT VARCHAR(5),
  DEGBITDAK INTEGER,
  DEGBITSAAT VARCHAR(5),
  TUR VARCHAR(1)
);

-- ---------------------------------------------------------------------------
-- Penalty routing, a single row.
-- ---------------------------------------------------------------------------
CREATE TABLE GCEZA (
  KESAL1 INTEGER,
  KESAL2 INTEGER,
  KESAL3 INTEGER,
  DEVKESAL INTEGER,
  EKAL INTEGER
);

-- ---------------------------------------------------------------------------
-- Pay periods and holiday kinds.
-- ---------------------------------------------------------------------------
CREATE TABLE DONEM (
  KOD INTEGER NOT NULL,
  AD VARCHAR(30),
  BASTAR DATE,
  BITTAR DATE,
  ACESAAT INTEGER,
  SSKACE INTEGER,
  ACFSAAT INTEGER,
  SSKACF INTEGER,
  EBALAN INTEGER,
  CBALAN INTEGER,
  GRUP INTEGER,
  CONSTRAINT PK_DONEM PRIMARY KEY (KOD)
);

CREATE TABLE TATIL (
  KOD INTEGER NOT NULL,
  AD VARCHAR(30),
  HSURE INTEGER,
  HSBALAN INTEGER,
  SSKSURE INTEGER,
  HTUR VARCHAR(1),
  CONSTRAINT PK_TATIL PRIMARY KEY (KOD)
);

-- ---------------------------------------------------------------------------
-- Yearly plans by group and by person.
-- ---------------------------------------------------------------------------
CREATE TABLE PLANG (
  TARIH DATE,
  GKOD INTEGER,
  TTKOD INTEGER
);

CREATE TABLE PLANA (
  TARIH DATE,
  GKOD INTEGER,
  AGKOD INTEGER,
  MTKOD INTEGER
);

CREATE TABLE PERPLANMES (
  PKNO VARCHAR(5),
  TARIH DATE,
  MESAIKOD INTEGER
);

CREATE TABLE PERPLANTAT (
  PKNO VARCHAR(5) NOT NULL,
  TARIH DATE,
  TATILKOD INTEGER
);

-- ---------------------------------------------------------------------------
-- Hourly and whole-day leaves, special-card absences.
-- ---------------------------------------------------------------------------
CREATE TABLE OZELIZIN (
  PKNO VARCHAR(5),
  BASSAAT VARCHAR(5),
  BITSAAT VARCHAR(5),
  SURESAAT VARCHAR(5),
  BASDAKIKA INTEGER,
  BITDAKIKA INTEGER,
  SUREDAKIKA INTEGER,
  EBALAN INTEGER,
  TARIH DATE,
  TIP VARCHAR(10),
  MAZERET VARCHAR(15),
  SIRA INTEGER,
  OTOCIK VARCHAR(2)
);

-- ---------------------------------------------------------------------------
-- Extra earnings, deductions and advances.
-- KOD is assigned by the database on insert (identity column, no insert names it).
-- ---------------------------------------------------------------------------
CREATE TABLE AVANS (
  PKNO VARCHAR(5),
  TARIH DATE,
  MIKTAR DOUBLE PRECISION,
  VTARIH DATE,
  TURKOD INTEGER,
  KOD INTEGER GENERATED BY DEFAULT AS IDENTITY,
  CONSTRAINT PK_AVANS PRIMARY KEY (KOD)
);

-- ---------------------------------------------------------------------------
-- Payments made against a period.
-- ---------------------------------------------------------------------------
CREATE TABLE ODEME (
  PKNO VARCHAR(5),
  BASTAR DATE,
  BITTAR DATE,
  NODENEN DOUBLE PRECISION,
  NOTARIH DATE,
  FMODENEN DOUBLE PRECISION,
  FMOTARIH DATE
);

-- ---------------------------------------------------------------------------
-- Daily timesheet: fixed columns only.
-- ---------------------------------------------------------------------------
CREATE TABLE PUANTAJ (
  PKNO VARCHAR(5),
  TARIH DATE,
  GIRIS VARCHAR(5),
  CIKIS VARCHAR(5),
  STATUS VARCHAR(30),
  GIRCIK INTEGER,
  SSKD INTEGER,
  BOLUM INTEGER,
  DEVAMSIZLIKS VARCHAR(5),
  DEVAMSIZLIKD INTEGER,
  DEVCEZAS VARCHAR(5),
  DEVCEZAD INTEGER,
  EKSIKS VARCHAR(5),
  EKSIKD INTEGER,
  GECS VARCHAR(5),
  GECD INTEGER,
  ERKENS VARCHAR(5),
  ERKEND INTEGER,
  ERCEZAS VARCHAR(5),
  ERCEZAD INTEGER,
  GECCEZAS VARCHAR(5),
  GECCEZAD INTEGER,
  EKCEZAS VARCHAR(5),
  EKCEZAD INTEGER,
  DEVAMSIZLIKG INTEGER,
  GECG INTEGER,
  EKSIKG INTEGER,
  ERKENG INTEGER
);

-- ---------------------------------------------------------------------------
-- Monthly wage summary: fixed columns only.
-- Durations (names ending in S, NCSAAT, FMSAAT, TOPEKS): VARCHAR(7) hours:minutes text.
-- Money (names ending in U, NC*/FM* amounts, EX1-EX6, EKKES, EKKAZ, DEVIR) and
-- day counts (DEVG, GECG, ERG, EKG, NCGUN, SSKG): DOUBLE PRECISION.
-- DONEM holds DONEM.KOD of the period row (0 when there is none): INTEGER.
-- NCKALAN, NCMAAS and FMKALAN are derived by the database: computed
-- columns, added below after the columns they read and moved to their places.
-- ---------------------------------------------------------------------------
CREATE TABLE UCRETLER (
  PKNO VARCHAR(5),
  BASTAR DATE,
  BITTAR DATE,
  DONEM INTEGER,
  DEVS VARCHAR(7),
  DEVU DOUBLE PRECISION,
  DEVG DOUBLE PRECISION,
  GECS VARCHAR(7),
  GECU DOUBLE PRECISION,
  GECG DOUBLE PRECISION,
  ERS VARCHAR(7),
  ERU DOUBLE PRECISION,
  ERG DOUBLE PRECISION,
  EKS VARCHAR(7),
  EKU DOUBLE PRECISION,
  EKG DOUBLE PRECISION,
  DEVCEZAS VARCHAR(7),
  DEVCEZAU DOUBLE PRECISION,
  GECCEZAS VARCHAR(7),
  GECCEZAU DOUBLE PRECISION,
  ERCEZAS VARCHAR(7),
  ERCEZAU DOUBLE PRECISION,
  EKCEZAS VARCHAR(7),
  EKCEZAU DOUBLE PRECISION,
  NCSAAT VARCHAR(7),
  NCGUN DOUBLE PRECISION,
  NCUCRET DOUBLE PRECISION,
  NCODENEN DOUBLE PRECISION,
  FMSAAT VARCHAR(7),
  FMUCRET DOUBLE PRECISION,
  FMODENEN DOUBLE PRECISION,
  EX1 DOUBLE PRECISION,
  EX2 DOUBLE PRECISION,
  EX3 DOUBLE PRECISION,
  EX4 DOUBLE PRECISION,
  EX5 DOUBLE PRECISION,
  EX6 DOUBLE PRECISION,
  EKKES DOUBLE PRECISION,
  EKKAZ DOUBLE PRECISION,
  AYS VARCHAR(7),
  AYU DOUBLE PRECISION,
  YOLU DOUBLE PRECISION,
  YEMEKU DOUBLE PRECISION,
  SSKG DOUBLE PRECISION,
  TOPEKS VARCHAR(7),
  DEVIR DOUBLE PRECISION
);

-- NCMAAS, normal-work pay due: normal-work total + extra deductions (negative) and
-- earnings + transport and meal money + carried-over amount.
ALTER TABLE UCRETLER ADD NCMAAS DOUBLE PRECISION COMPUTED BY (COALESCE(NCUCRET, 0) + COALESCE(EKKES, 0) + COALESCE(EKKAZ, 0) + COALESCE(YOLU, 0) + COALESCE(YEMEKU, 0) + COALESCE(DEVIR, 0));
-- NCKALAN, still unpaid of the normal-work pay: NCMAAS less NCODENEN.
ALTER TABLE UCRETLER ADD NCKALAN DOUBLE PRECISION COMPUTED BY (COALESCE(NCUCRET, 0) + COALESCE(EKKES, 0) + COALESCE(EKKAZ, 0) + COALESCE(YOLU, 0) + COALESCE(YEMEKU, 0) + COALESCE(DEVIR, 0) - COALESCE(NCODENEN, 0));
-- FMKALAN, still unpaid of the overtime pay: FMUCRET less FMODENEN.
ALTER TABLE UCRETLER ADD FMKALAN DOUBLE PRECISION COMPUTED BY (COALESCE(FMUCRET, 0) - COALESCE(FMODENEN, 0));
-- Documented column order: ... NCODENEN, NCKALAN, NCMAAS, FMSAAT, FMUCRET, FMODENEN, FMKALAN, EX1 ...
ALTER TABLE UCRETLER ALTER COLUMN NCKALAN POSITION 29;
ALTER TABLE UCRETLER ALTER COLUMN NCMAAS POSITION 30;
ALTER TABLE UCRETLER ALTER COLUMN FMKALAN POSITION 34;

-- ---------------------------------------------------------------------------
-- Tables of the entry/exit and break control program Gatrova.
-- Gatrova writes its values in single quotes, dates as date text.
-- ---------------------------------------------------------------------------

-- Entry/exit periods. EXTGCID is assigned by the database on insert.
-- PKNO is VARCHAR(10): the import cuts a card number of up to 10 characters.
-- Clock texts VARCHAR(5) (hours up to 29 pass the import), lengths VARCHAR(7),
-- GIRSAN/CIKSAN are seconds after midnight.
CREATE TABLE EXTGC (
  EXTGCID INTEGER GENERATED BY DEFAULT AS IDENTITY,
  PKNO VARCHAR(10),
  GIRTAR DATE,
  GIRSAAT VARCHAR(5),
  GIRDAK INTEGER,
  GIRSAN INTEGER,
  CIKTAR DATE,
  CIKSAAT VARCHAR(5),
  CIKDAK INTEGER,
  CIKSAN INTEGER,
  SRSAAT VARCHAR(7),
  SRDAK INTEGER,
  ISLTAR DATE,
  CONSTRAINT PK_EXTGC PRIMARY KEY (EXTGCID)
);

-- Daily break-excess results.
CREATE TABLE EXTHESAP (
  PKNO VARCHAR(5),
  TARIH DATE,
  KULSURSAAT VARCHAR(7),
  KULSURDAK INTEGER,
  KESSURSAAT VARCHAR(7),
  KESSURDAK INTEGER,
  UCRET DOUBLE PRECISION
);

-- Break windows per work group. MOLAID is assigned by the database.
CREATE TABLE EXTMOLA (
  MOLAID INTEGER GENERATED BY DEFAULT AS IDENTITY,
  GRUPID INTEGER,
  MOLAAD VARCHAR(30),
  BASSAAT VARCHAR(5),
  BASDAK INTEGER,
  BITSAAT VARCHAR(5),
  BITDAK INTEGER,
  CONSTRAINT PK_EXTMOLA PRIMARY KEY (MOLAID)
);

-- Computation parameters per work group. STDUCRET is -1 unless CARPAN is 2.
CREATE TABLE EXTPRM (
  GRUPID INTEGER,
  SINTIP INTEGER,
  ALAN INTEGER,
  CARPAN INTEGER,
  SURADT INTEGER,
  STDUCRET DOUBLE PRECISION
);

-- Terminal file layouts. TERMID is assigned by the database.
-- The position and count columns are written as quoted text of digits: VARCHAR(10)
-- takes any text the grid produces, TOLERANS is written as a bare number.
CREATE TABLE EXTTERM (
  TERMID INTEGER GENERATED BY DEFAULT AS IDENTITY,
  TERMAD VARCHAR(15),
  PKNOBAS VARCHAR(10),
  PKNOADT VARCHAR(10),
  YILBAS VARCHAR(10),
  YILADT VARCHAR(10),
  AYBAS VARCHAR(10),
  AYADT VARCHAR(10),
  GUNBAS VARCHAR(10),
  GUNADT VARCHAR(10),
  SAATBAS VARCHAR(10),
  SAATADT VARCHAR(10),
  DAKIKABAS VARCHAR(10),
  DAKIKAADT VARCHAR(10),
  SANBAS VARCHAR(10),
  SANADT VARCHAR(10),
  TUSBAS VARCHAR(10),
  TUSADT VARCHAR(10),
  TERMKODBAS VARCHAR(10),
  TERMKODADT VARCHAR(10),
  GTUS VARCHAR(2),
  CTUS VARCHAR(2),
  TERMEXE VARCHAR(50),
  TRNSFILE VARCHAR(50),
  TOLERANS INTEGER,
  CONSTRAINT PK_EXTTERM PRIMARY KEY (TERMID)
);

-- ---------------------------------------------------------------------------
-- Indexes: every look-up by card number and date, row numbers and names.
-- ---------------------------------------------------------------------------
CREATE INDEX IX_GIRCIK_PKNO_GTARIH ON GIRCIK (PKNO, GTARIH);
CREATE INDEX IX_GIRCIK_PKNO_CTARIH ON GIRCIK (PKNO, CTARIH);
CREATE UNIQUE DESCENDING INDEX IX_GIRCIK_SIRA ON GIRCIK (SIRA);
CREATE SEQUENCE GIRCIK_SIRA;
CREATE INDEX IX_MKART_KART ON MKART (KART);
CREATE INDEX IX_KIMLIK_PKNO ON KIMLIK (PKNO);
CREATE INDEX IX_KIMLIK_PS ON KIMLIK (PS);
CREATE INDEX IX_SAATYUV_KOD ON SAATYUV (KOD);
CREATE INDEX IX_PLANG_GKOD_TARIH ON PLANG (GKOD, TARIH);
CREATE INDEX IX_PLANA_GKOD_TARIH ON PLANA (GKOD, TARIH);
CREATE INDEX IX_PERPLANMES_PKNO_TARIH ON PERPLANMES (PKNO, TARIH);
CREATE INDEX IX_PERPLANTAT_PKNO_TARIH ON PERPLANTAT (PKNO, TARIH);
CREATE INDEX IX_OZELIZIN_PKNO_TARIH ON OZELIZIN (PKNO, TARIH);
CREATE DESCENDING INDEX IX_OZELIZIN_SIRA ON OZELIZIN (SIRA);
CREATE SEQUENCE OZELIZIN_SIRA;
CREATE INDEX IX_AVANS_PKNO_TARIH ON AVANS (PKNO, TARIH);
CREATE INDEX IX_ODEME_PKNO_BASTAR ON ODEME (PKNO, BASTAR);
CREATE INDEX IX_PUANTAJ_PKNO_TARIH ON PUANTAJ (PKNO, TARIH);
CREATE INDEX IX_UCRETLER_PKNO_BASTAR ON UCRETLER (PKNO, BASTAR);
CREATE INDEX IX_UCRETLER_BASTAR_BITTAR ON UCRETLER (BASTAR, BITTAR);
CREATE INDEX IX_EXTGC_PKNO_GIRTAR ON EXTGC (PKNO, GIRTAR);
CREATE INDEX IX_EXTGC_PKNO_ISLTAR ON EXTGC (PKNO, ISLTAR);
CREATE INDEX IX_EXTHESAP_PKNO_TARIH ON EXTHESAP (PKNO, TARIH);
CREATE INDEX IX_EXTMOLA_GRUPID ON EXTMOLA (GRUPID);

-- Progress of an interrupted transaction import, one row per transaction file: the bytes and
-- lines already applied, a hash of them, and the pairing state, committed with each batch so
-- that importing the same file again resumes where the killed run stopped. OKUNAN and OZET
-- refer to the file the lines are read from (the transaction file, or its private sorted copy),
-- KAYNAK and KAYNAKOZET to the part of the transaction file the run covers; KALAN is set while
-- the run cuts that part off the transaction file (the length of the bytes it keeps).
CREATE TABLE AKTARIMDURUM (
  DOSYA VARCHAR(40) NOT NULL PRIMARY KEY,
  TIP VARCHAR(10),
  OKUNAN DOUBLE PRECISION,
  SATIR DOUBLE PRECISION,
  OZET VARCHAR(16),
  KAYITBOY DOUBLE PRECISION,
  SONKART VARCHAR(5),
  SONDAKIKA INTEGER,
  ACIKSIRA INTEGER,
  SONGRUP INTEGER,
  KAYNAK DOUBLE PRECISION,
  KAYNAKOZET VARCHAR(16),
  KALAN DOUBLE PRECISION
);
CREATE INDEX IX_EXTPRM_GRUPID ON EXTPRM (GRUPID);

-- ---------------------------------------------------------------------------
-- Single rows.
-- ---------------------------------------------------------------------------
-- YUVARLA: steps 1 minute and 0.01 are the smallest the editor keeps (it turns 0 into them), i.e. no minute rounding and amounts to the cent.
INSERT INTO YUVARLA (SAAT, UYON, SYON, UCRET) VALUES (1, '+', '+', 0.01);
-- GCEZA: code 0 means "no payroll field chosen", so no minutes are collected or deducted until the user routes them.
INSERT INTO GCEZA (KESAL1, KESAL2, KESAL3, DEVKESAL, EKAL) VALUES (0, 0, 0, 0, 0);
