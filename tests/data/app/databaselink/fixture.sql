CREATE DATABASE linkdb CHARACTER SET utf8mb4;
CREATE USER 'link'@'127.0.0.1' IDENTIFIED BY 'link pw';
GRANT ALL PRIVILEGES ON linkdb.* TO 'link'@'127.0.0.1';
USE linkdb;
CREATE TABLE sites (site_id INT PRIMARY KEY, name VARCHAR(40));
CREATE TABLE samples (id INT PRIMARY KEY, site_id INT, value DOUBLE, label VARCHAR(40), taken DATETIME);
CREATE TABLE notes (txt TEXT);
INSERT INTO sites VALUES (1, 'North'), (2, 'South & East');
INSERT INTO samples VALUES
  (1, 1, 1.5, 'plain', '2024-01-02 03:04:05'),
  (2, 2, 2.25, 'has,comma', '2024-02-03 00:00:00'),
  (3, 1, -7, 'say "hi"', '2023-12-31 23:59:59'),
  (4, 2, 100, 'a&b=c', NULL),
  (5, NULL, NULL, '', '2025-06-01 12:00:00');
INSERT INTO notes VALUES ('first'), ('second');
