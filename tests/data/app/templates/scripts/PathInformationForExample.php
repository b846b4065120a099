<?php
// The source path a test put into ../store/path.txt, in Base64, and the
// bookmark of ../store/bookmark.txt when there is one.
require __DIR__ . '/curator.php';
$p = @file_get_contents("$store/path.txt");
if ($p === false) reply(['Nothing' => '']);
$answer = ['Path' => base64_encode($p)];
$b = @file_get_contents("$store/bookmark.txt");
if ($b !== false) $answer['Bookmark'] = base64_encode($b);
reply($answer);
